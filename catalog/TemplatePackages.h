#pragma once
// The template packages: where a template lives on the device, and the downloads of the packages that are not
// there yet.
//
// A package's address ends in its file name ("love_forever.zip"); the template's name is that file name with every
// ".zip" taken out, and its folder is the data root + "/TAMPLATES/" + the name. A template is present exactly when
// its folder exists; the app never deletes one. A download streams the package into "/TAMPLATES/" + the file name,
// unpacks it into the template's folder (all or nothing, through the zip extractor's guards) and deletes the zip.
//
// One download per template at a time: the buttons of one template (its card in the home row and in the full-screen
// list) share it. A tap on a second button joins the running download instead of writing the same zip or unpacking
// into the same folder beside it; every button that shows the template follows its progress. The download runs on
// its own, so a button that scrolls away or shows another template meanwhile does not stop it; it is cancelled
// only when the last button that follows it is destroyed.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/DownloadService.h"
#include "platform/scene/Task.h"

namespace letrova {

class Log;
class Scene;
class TaskScheduler;

// A running package download and what came of it.
struct PackageDownload {
  std::string name;        // the template's name
  Download download;       // the package download (its progress, its file sink)
  int watchers = 0;        // the buttons following it
  bool finished = false;   // it ended, and was unpacked or cleaned up
  bool succeeded = false;  // the template's folder exists now
};

class TemplatePackages {
 public:
  // The last path segment of a package address with every ".zip" removed ("a.zip.zip" gives "a").
  static std::string templateName(std::string_view packageUrl);
  // The data root + "/TAMPLATES/".
  static std::string templatesFolder(const Scene& scene);
  // The template's folder. Throws FormatError when its name is empty or would leave the templates folder.
  static std::filesystem::path templateFolder(const Scene& scene, std::string_view packageUrl);
  // Whether the template's folder exists (false for a name that names no folder).
  static bool isPresent(const Scene& scene, std::string_view packageUrl);

  // The running download in scene of the template of packageUrl (whatever the address it came from), or null.
  static std::shared_ptr<PackageDownload> running(const Scene& scene, std::string_view packageUrl);
  // Starts, in scene, the download of url through the download service into path (a folder ending in "/") + the
  // address's file name, then a frame task of tasks that waits for it and unpacks the package, or cleans up after a
  // failure. Throws FormatError for a name that would leave its folder, IoError when the folder cannot take the file.
  static std::shared_ptr<PackageDownload> start(const Scene& scene, TaskScheduler& tasks, Log& log,
                                                DownloadService& service, const std::string& path,
                                                const std::string& url);
  // Stops a running download: the partial zip is deleted, nothing is unpacked.
  static void cancel(PackageDownload& download);

  // Downloads under way in scene (for tests and the driver).
  static std::size_t runningCount(const Scene& scene);
};

}  // namespace letrova
