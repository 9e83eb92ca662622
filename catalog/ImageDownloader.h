#pragma once
// The image and font cache: every catalog picture and every font a creation names is fetched once into its folder
// under the data root and served from there afterwards. The file system is the cache: a cache file is the data root
// + the caller's folder + the last segment of the address.
//
// A picture request (downloadImage -> fetchImg):
//   no cache file                 download it and show what arrived
//   cache file, online            one HEAD (CheckFileSize): fresh (same Content-Length) or undecided -> load the
//                                 cached file; stale -> download it (the copy is replaced only by a new one that
//                                 arrived whole and decodes, so a failed download keeps the old picture) and show
//                                 what arrived, or the old copy when nothing usable did
//   cache file, offline           load the cached file; no request at all
// A download arrives in memory; a worker of the scene's WorkerPool decodes those bytes and writes them into the
// cache file, and loading a cached file (reading and decoding it) is a worker's job too, so a burst of thumbnails
// leaves the frames, which move the other transfers on, free. The texture goes to the PictureReceiver on the
// request's node (which drops it when it stands for another file by then), else to its image view, else nowhere
// (only cached).
//
// Choices made against faults a simpler cache would have:
// - A HEAD answered with a server error (5xx) or any status but 404 and 410 is undecided, not stale: a bad minute at
//   the server must not wipe the offline copy. Only 404 and 410 (the picture left the server), or a 2xx with another
//   length or none, make a cached file stale.
// - Requests for the same cache file share one check and one download; the later ones wait for it and then load
//   the file for their own target. No request deletes the file while another writes it.
// - dowloadAndSetFont with a bare font name (the form documents store) fetches the font server's package address
//   for that name; the cache is looked up under the last segment of the argument either way.
// - Downloads go through the download service; a picture's cache file is written beside it and renamed into place
//   whole (StagedFile), so a failed download or write leaves no file and deletes nothing else.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Texture.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Completion.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Task.h"

namespace letrova {

class HttpClient;
class HttpRequest;
class ImageView;
class TextView;

class ImageDownloader : public Component {
 public:
  // The shared cache of scene: the first one created there, for as long as it lives.
  static ImageDownloader* Instance(const Scene& scene);

  // What a size check found.
  enum class Verdict { Fresh, Stale, Undecided };

  // Starts fetchImg and returns at once. url: full address; script: the node to hand the picture to, or none; img:
  // the image view to show it in when the node takes none, or none; folderLocation: a cache folder with leading and
  // trailing "/" ("/BG_IMAGES/").
  void downloadImage(const std::string& url, NodeRef script, Ref<ImageView> img, const std::string& folderLocation);
  // The same for the driver and the screen description: the node and the image view by path (empty for none).
  void downloadImageAt(const std::string& url, const std::string& scriptPath, const std::string& imagePath,
                       const std::string& folderLocation);

  // Frame task: one picture request (see the top of this file).
  Task fetchImg(std::string url, NodeRef script, Ref<ImageView> img, std::string folderLocation);
  // Frame task: the size check of the cached file filePath against a HEAD of url; gives its verdict (the file
  // stays either way).
  TaskOf<Verdict> CheckFileSize(std::string url, std::string filePath);
  // Frame task: downloads url through the download service; a worker decodes the body and, when it is a picture,
  // writes it into the cache file path (the requests waiting on that file then load it). Gives the picture, or
  // null when the download failed or the body is no picture: the file is left as it was then.
  TaskOf<gfx::TexturePtr> FireWebRequest(std::string path, std::string url);
  // Frame task: a worker loads the cache file of url (or of a path: its last segment) in folderLocation into a
  // texture whose pixels stay readable, which is then handed over. Nothing when the file is missing or does not
  // decode.
  Task fetchImageForCategory(std::string url, NodeRef script, Ref<ImageView> img, std::string folderLocation);

  // Fonts: applies the font package named by path (an address, or a bare font name) to the text views of the layer
  // selected now, from "/FONTS/" when it is there, else after downloading it: a download that ends after another
  // layer was selected still goes to the layer that asked (one removed meanwhile gets nothing).
  void dowloadAndSetFont(const std::string& path);
  // Frame task: downloads fontAssetPath into "/FONTS/" through the download service, then sets it on targets.
  Task DownloadFontFireWebRequest(std::string fontAssetPath, std::vector<Ref<TextView>> targets);
  // Frame task: opens "/FONTS/" + the last segment of fontAssetPath and sets its font on every text view of the
  // selected layer and on their mask copies (so that a pattern fills the letters shown). A package that cannot be
  // opened changes nothing.
  Task loadLocalFontFile(std::string fontAssetPath);
  // The same for the given views.
  Task loadFontFor(std::string fontAssetPath, std::vector<Ref<TextView>> targets);

  // The cache file of url in folder: data root + folder + last segment. Throws FormatError when that segment is
  // empty or could leave the folder.
  std::string cacheFileOf(const std::string& url, const std::string& folder) const;
  // The address to fetch for a font named by path: path itself when it has a scheme, else the font server's
  // package address for that name.
  static std::string fontAddressOf(const std::string& path);

  // Requests (checks, downloads and loads) under way, for the driver and tests.
  int requestsInFlight = 0;

  static void bind(ClassBuilder<ImageDownloader>& b);

 protected:
  void onCreated() override;
  void onDestroyed() override;

 private:
  // A check and download of one cache file that later requests for the same file wait for.
  struct SharedFetch {
    Completion done;
  };

  HttpClient& client() const;
  // The selected layer's text views and their mask copies.
  std::vector<Ref<TextView>> selectedViews() const;
  // Gives the loaded texture to the node's PictureReceiver, else to img.
  static void handOver(const gfx::TexturePtr& texture, const std::string& fileName, const NodeRef& script,
                       const Ref<ImageView>& img);

  std::map<std::string, std::shared_ptr<SharedFetch>> m_fetching;  // by cache file
};

}  // namespace letrova
