#include "catalog/ImageDownloader.h"

#include <filesystem>

#include "hub/layerCreator.h"
#include "catalog/PictureReceiver.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"
#include "platform/formats/SafePath.h"
#include "platform/formats/StagedFile.h"
#include "platform/gfx/FontCache.h"
#include "platform/net/DownloadService.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RelativeAddress.h"
#include "platform/net/RequestWait.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"
#include "platform/workers/WorkerPool.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace fs = std::filesystem;

ImageDownloader* ImageDownloader::Instance(const Scene& scene) {
  return scene.context().get<SharedInstance<ImageDownloader>>().instance.get();
}

namespace {

// Counts a request as under way for as long as its task frame lives (also when the task is cancelled).
struct InFlight {
  // Held as a local of the task, so that each way out of it, early returns included, lowers the
  // count again.
  explicit InFlight(int& count) : count(count) { ++count; }
  ~InFlight() { --count; }
  int& count;
};

bool isFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// A downloaded picture, and why it could not be cached (empty when it was).
struct StoredPicture {
  gfx::TexturePtr picture;
  std::string cacheError;
};

// The work of a worker (it touches nothing of the scene): decodes the downloaded bytes of a picture and, when they
// are one, writes them whole into its cache file, staged beside it and renamed into place, so that a write cut short
// never leaves a bad cache file and bytes that are no picture never replace the copy there. Throws what decoding
// throws; a picture that cannot be cached is still given, to be shown now and fetched again next time.
StoredPicture decodeAndStore(const std::vector<uint8_t>& bytes, const fs::path& target, const std::string& name) {
  StoredPicture stored{gfx::Texture::decode(bytes, name), {}};
  try {
    StagedFile file(target);
    file.write(bytes);
    file.commit();
  } catch (const IoError& error) {
    stored.cacheError = error.what();
  }
  return stored;
}

// The work of a worker: reads and decodes a cache file; null when there is none. Throws GfxError or IoError naming
// it when it cannot be read or decoded.
gfx::TexturePtr loadCached(const fs::path& file, const std::string& name) {
  if (!isFile(file)) return nullptr;
  return gfx::Texture::decode(readWholeFile(file), name);
}

}  // namespace

void ImageDownloader::onCreated() {
  if (Ref<ImageDownloader>& shared = scene().context().get<SharedInstance<ImageDownloader>>().instance; !shared)
    shared = this;
}

// Each running fetch holds its own SharedFetch, so it can still release its waiters afterwards; it
// then just finds no entry to erase.
void ImageDownloader::onDestroyed() { m_fetching.clear(); }

HttpClient& ImageDownloader::client() const { return scene().services().require<HttpClient>(); }

std::string ImageDownloader::cacheFileOf(const std::string& url, const std::string& folder) const {
  return StorageFolders::path(scene(), folder, lastPathSegment(url)).string();
}

std::string ImageDownloader::fontAddressOf(const std::string& path) {
  if (path.find("://") != std::string::npos) return path;
  return joinRelativeAddress(Const::watermark_fontData(), path);
}

void ImageDownloader::downloadImage(const std::string& url, NodeRef script, Ref<ImageView> img,
                                    const std::string& folderLocation) {
  startTask(fetchImg(url, std::move(script), std::move(img), folderLocation), "fetchImg " + url);
}

// A path that finds nothing counts as no target: the picture is still fetched into the cache.
void ImageDownloader::downloadImageAt(const std::string& url, const std::string& scriptPath,
                                      const std::string& imagePath, const std::string& folderLocation) {
  NodeRef script = scriptPath.empty() ? NodeRef() : NodeRef(scene().find(scriptPath));
  Ref<ImageView> img;
  if (!imagePath.empty()) {
    if (Node* node = scene().find(imagePath)) img = node->getComponent<ImageView>();
  }
  downloadImage(url, std::move(script), std::move(img), folderLocation);
}

Task ImageDownloader::fetchImg(std::string url, NodeRef script, Ref<ImageView> img, std::string folderLocation) {
  const InFlight counted(requestsInFlight);
  std::string file;
  try {
    file = cacheFileOf(url, folderLocation);
  } catch (const FormatError& error) {
    scene().log().info("image cache: " + url + ": " + error.what());
    co_return;
  }

  gfx::TexturePtr downloaded;
  if (auto running = m_fetching.find(file); running != m_fetching.end()) {
    // Another request checks or downloads this file: wait for it, then load what it left.
    const Completion done = running->second->done;
    co_await done;
  } else {
    auto shared = std::make_shared<SharedFetch>();
    m_fetching[file] = shared;
    // Ends the shared fetch however this task ends (also when it is cancelled with its owner).
    struct Release {
      ImageDownloader* self;
      std::string file;
      std::shared_ptr<SharedFetch> shared;
      ~Release() {
        shared->done.complete();
        const auto found = self->m_fetching.find(file);
        if (found != self->m_fetching.end() && found->second == shared) self->m_fetching.erase(found);
      }
    } release{this, file, shared};

    bool download = !isFile(file);
    if (!download && layerCreator::context(scene()).isInternetAvailable) {
      download = co_await CheckFileSize(url, file) == Verdict::Stale;
    }
    if (download) downloaded = co_await FireWebRequest(file, url);
    if (downloaded) {
      // Decoded from the bytes that arrived: no need to read the file back.
      handOver(downloaded, std::string(lastPathSegment(url)), script, img);
      co_return;
    }
  }
  // The copy on the device: the one just checked, the earlier one a failed download left, or the one another
  // request fetched.
  co_await fetchImageForCategory(url, std::move(script), std::move(img), folderLocation);
}

TaskOf<ImageDownloader::Verdict> ImageDownloader::CheckFileSize(std::string url, std::string filePath) {
  std::shared_ptr<HttpRequest> request = client().head(url);
  co_await RequestWait(request);
  if (request->responseHeaders().empty()) {
    scene().log().error("response header is null");
    request->dispose();
    co_return Verdict::Undecided;
  }
  co_await endOfFrame();
  const long status = request->responseCode();
  Verdict verdict = Verdict::Undecided;
  if (status >= 200 && status < 300) {
    std::error_code error;
    const auto size = fs::file_size(filePath, error);
    const auto announced = request->responseHeader("Content-Length");
    verdict = !error && announced && *announced == std::to_string(size) ? Verdict::Fresh : Verdict::Stale;
  } else if (status == 404 || status == 410) {
    // Only an answer that the picture is gone makes the copy stale; a server error says nothing about it.
    verdict = Verdict::Stale;
  }
  request->dispose();
  // A stale copy stays until a new one has arrived whole: the download replaces it only then, so a failed one
  // leaves the picture the row had instead of a blank.
  co_return verdict;
}

TaskOf<gfx::TexturePtr> ImageDownloader::FireWebRequest(std::string path, std::string url) {
  DownloadService& downloads = scene().services().require<DownloadService>();
  Download download = downloads.toMemory(DownloadKind::Picture, url);
  const DownloadResult& result = co_await download;
  if (!result.ok) {
    scene().log().info("image cache: " + result.error);
    co_return nullptr;
  }
  // Decoding and writing a burst of pictures would hold up the frames that move the other transfers on.
  WorkerJob<StoredPicture> job = scene().services().require<WorkerPool>().run(
      [bytes = download.takeBody(), target = fs::path(path), name = std::string(lastPathSegment(url))] {
        return decodeAndStore(bytes, target, name);
      });
  StoredPicture stored;
  try {
    stored = co_await job;
  } catch (const std::exception& error) {
    scene().log().info("image cache: " + url + ": " + error.what());
    co_return nullptr;
  }
  if (!stored.cacheError.empty()) scene().log().info("image cache: " + stored.cacheError + "; shown, not cached");
  co_return stored.picture;
}

Task ImageDownloader::fetchImageForCategory(std::string url, NodeRef script, Ref<ImageView> img,
                                            std::string folderLocation) {
  std::string file;
  try {
    file = cacheFileOf(url, folderLocation);
  } catch (const FormatError&) {
    co_return;
  }
  const std::string name(lastPathSegment(url));
  WorkerJob<gfx::TexturePtr> job =
      scene().services().require<WorkerPool>().run([file = fs::path(file), name] { return loadCached(file, name); });
  gfx::TexturePtr picture;
  try {
    picture = co_await job;
  } catch (const std::exception& error) {
    scene().log().info(std::string("image cache: ") + error.what());
  }
  if (picture) handOver(picture, name, script, img);
}

void ImageDownloader::handOver(const gfx::TexturePtr& texture, const std::string& fileName, const NodeRef& script,
                               const Ref<ImageView>& img) {
  if (Node* node = script.get()) {
    for (const auto& component : node->getComponents<Component>()) {
      // The first receiver found takes the picture and the image view is then left alone, even if
      // the receiver drops the texture. The cast is needed because the search goes over plain
      // components.
      if (auto* receiver = dynamic_cast<PictureReceiver*>(component)) {
        receiver->setImageTexture(texture, fileName);
        return;
      }
    }
  }
  if (ImageView* view = img.get()) view->setTexture(texture);
}

std::vector<Ref<TextView>> ImageDownloader::selectedViews() const {
  std::vector<Ref<TextView>> views;
  if (layerCreator* hub = layerCreator::_instance(scene())) {
    // The mask copies too, so that a pattern fills the letters that are shown.
    for (const auto* list : {&hub->selectedText, &hub->maskSelectedText})
      views.insert(views.end(), list->begin(), list->end());
  }
  return views;
}

void ImageDownloader::dowloadAndSetFont(const std::string& path) {
  const std::string name(lastPathSegment(path));
  if (isSafeRelativeName(name) && isFile(StorageFolders::path(scene(), StorageFolders::kFonts, name))) {
    startTask(loadLocalFontFile(path), "loadLocalFontFile " + name);
    return;
  }
  std::string address;
  try {
    address = fontAddressOf(path);
  } catch (const std::invalid_argument& error) {
    scene().log().info(std::string("font cache: ") + error.what());
    return;
  }
  startTask(DownloadFontFireWebRequest(address, selectedViews()), "DownloadFontFireWebRequest " + name);
}

Task ImageDownloader::DownloadFontFireWebRequest(std::string fontAssetPath, std::vector<Ref<TextView>> targets) {
  const InFlight counted(requestsInFlight);
  const std::filesystem::path target =
      StorageFolders::path(scene(), StorageFolders::kFonts, lastPathSegment(fontAssetPath));
  DownloadService& downloads = scene().services().require<DownloadService>();
  // Staged: a failed download leaves the target as it was.
  const DownloadResult result = co_await downloads.toFile(DownloadKind::Font, fontAssetPath, target);
  if (!result.ok) {
    scene().log().info("font cache: " + result.error);
    co_return;
  }
  co_await loadFontFor(fontAssetPath, std::move(targets));
}

Task ImageDownloader::loadLocalFontFile(std::string fontAssetPath) {
  co_await loadFontFor(std::move(fontAssetPath), selectedViews());
}

Task ImageDownloader::loadFontFor(std::string fontAssetPath, std::vector<Ref<TextView>> targets) {
  const std::string name(lastPathSegment(fontAssetPath));
  gfx::FontPtr font;
  try {
    font = gfx::FontCache::shared().load(StorageFolders::path(scene(), StorageFolders::kFonts, name));
  } catch (const std::exception& error) {
    scene().log().info(std::string("font cache: ") + error.what() + "; the selection keeps its font");
    co_return;
  }
  for (const Ref<TextView>& view : targets) {
    if (view) view->setFont(font);
  }
  co_await endOfFrame();
}

void ImageDownloader::bind(ClassBuilder<ImageDownloader>& b) {
  b.field("requestsInFlight", &ImageDownloader::requestsInFlight);
  // The name "downloadImage" is bound to the variant that takes paths, as callers by name pass
  // strings rather than references.
  b.operation("downloadImage", &ImageDownloader::downloadImageAt, {"url", "scriptPath", "imagePath", "folderLocation"});
  b.operation("dowloadAndSetFont", &ImageDownloader::dowloadAndSetFont, {"path"});
  b.operation("loadLocalFontFile", &ImageDownloader::loadLocalFontFile, {"fontAssetPath"});
}

}  // namespace letrova
