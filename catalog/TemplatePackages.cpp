#include "catalog/TemplatePackages.h"

#include <map>
#include <system_error>
#include <vector>

#include "platform/formats/SafePath.h"
#include "platform/formats/ZipExtractor.h"
#include "platform/net/RelativeAddress.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Log.h"
#include "platform/scene/TaskScheduler.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace {

namespace fs = std::filesystem;

using Downloads = std::map<std::string, std::shared_ptr<PackageDownload>, std::less<>>;

// The downloads under way in a scene, by template name; kept in its context.
struct RunningPackages {
  Downloads byName;
};

Downloads& downloads(const Scene& scene) { return scene.context().get<RunningPackages>().byName; }

// Waits for the package download, then unpacks the zip into folder (or cleans up), deletes it and ends the download.
Task finish(Downloads& running, std::shared_ptr<PackageDownload> download, std::string zip, std::string folder,
            Log& log) {
  const DownloadResult result = co_await Download(download->download);
  if (!result.ok) {
    log.info("template download: " + result.error);
  } else {
    try {
      ZipExtractor::extract(zip, folder);
      download->succeeded = true;
    } catch (const std::exception& error) {
      // A damaged or hostile package: nothing is unpacked, the template stays not downloaded.
      log.warn(std::string("template package refused: ") + error.what());
    }
  }
  std::error_code ignored;
  fs::remove(zip, ignored);
  download->finished = true;
  running.erase(download->name);
}

}  // namespace

std::string TemplatePackages::templateName(std::string_view packageUrl) {
  std::string name(lastPathSegment(packageUrl));
  // Each search resumes where the last cut was made: "x.zip_v2.zip" becomes "x_v2.zip", then
  // "x_v2".
  for (std::size_t at = name.find(".zip"); at != std::string::npos; at = name.find(".zip", at)) name.erase(at, 4);
  return name;
}

std::string TemplatePackages::templatesFolder(const Scene& scene) {
  return StorageFolders::folder(scene, StorageFolders::kTamplates) + "/";
}

fs::path TemplatePackages::templateFolder(const Scene& scene, std::string_view packageUrl) {
  return safeJoin(templatesFolder(scene), templateName(packageUrl));
}

bool TemplatePackages::isPresent(const Scene& scene, std::string_view packageUrl) {
  if (!isSafeRelativeName(templateName(packageUrl))) return false;
  std::error_code error;
  return fs::is_directory(templateFolder(scene, packageUrl), error);
}

std::shared_ptr<PackageDownload> TemplatePackages::running(const Scene& scene, std::string_view packageUrl) {
  const Downloads& all = downloads(scene);
  const auto it = all.find(templateName(packageUrl));
  return it == all.end() ? nullptr : it->second;
}

std::shared_ptr<PackageDownload> TemplatePackages::start(const Scene& scene, TaskScheduler& tasks, Log& log,
                                                         DownloadService& service, const std::string& path,
                                                         const std::string& url) {
  const std::string name = templateName(url);
  const std::string folder = safeJoin(path, name).string();
  const std::string zip = safeJoin(path, lastPathSegment(url)).string();
  auto download =
      std::make_shared<PackageDownload>(PackageDownload{name, service.toFile(DownloadKind::Package, url, zip)});
  Downloads& running = downloads(scene);
  running[download->name] = download;
  // The download belongs to no button: it goes on while buttons come and go (see the top of the header).
  tasks.start(finish(running, download, zip, folder, log), "template package " + download->name);
  return download;
}

void TemplatePackages::cancel(PackageDownload& download) {
  if (!download.finished) download.download.cancel();
}

std::size_t TemplatePackages::runningCount(const Scene& scene) { return downloads(scene).size(); }

}  // namespace letrova
