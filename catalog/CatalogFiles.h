#pragma once
// The cached catalog files as the readers take them: where each lies, reading one without letting a bad file stop
// the readers after it, the addresses its elements name, and where each sticker goes (templates:
// HomeContentsReader).
//
// Every catalog is a JSON object whose catalog key holds an array; the readers use, of each element, only the
// fields they name, as text (a field an element lacks reads as empty). Category names match by exact,
// case-sensitive equality, and an element goes to the first category of its name. A file name is joined onto its
// server folder only when it stays below it (RelativeAddress.h): an element naming anything else ("../x", a scheme,
// an absolute path) is left out with a line in the log; an empty name gives the folder's own address.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/formats/JsonReader.h"
#include "platform/net/DownloadService.h"

namespace letrova {

class Log;
class Scene;
class WorkerPool;

class CatalogFiles {
 public:
  // A home row shows at most this many templates (its full-screen list shows them all).
  static constexpr std::size_t kHomeRowTemplates = 16;

  // The cached file of a catalog: scene's data root + folder (with its leading "/") + "/" + the last path segment of
  // the catalog's address.
  static std::filesystem::path cachedPath(const Scene& scene, std::string_view folder, std::string_view address);

  // The catalog in file. Nothing when the file does not exist (silently: that catalog was never fetched), or when
  // it cannot be read, holds more than maxBytes (a catalog download's limit, sizeLimit) or is not JSON: then one
  // warning names the file and the place, and the caller skips only that catalog.
  static std::optional<Json> read(const std::filesystem::path& file, Log& log,
                                  std::uint64_t maxBytes = DownloadLimits{}.catalog);
  // The text of the catalog in file, for the readers that take it in as they go (HomeContentsReader): nothing when
  // the file does not exist (silently) or cannot be read or is too large (with a warning, as read).
  static std::optional<std::string> readText(const std::filesystem::path& file, Log& log,
                                             std::uint64_t maxBytes = DownloadLimits{}.catalog);
  // The text of field of every element of the array under key in the catalog in file, read without building the
  // document (a catalog of many thousands of elements costs little more than its text); nothing as read.
  static std::optional<std::vector<std::string>> readTexts(const std::filesystem::path& file, std::string_view key,
                                                           std::string_view field, Log& log,
                                                           std::uint64_t maxBytes = DownloadLimits{}.catalog);
  // The most bytes a cached catalog of scene may hold: what its download could have had (the scene's download
  // service's catalog limit), so that a file put in its place cannot take the memory a reader of it would need.
  static std::uint64_t sizeLimit(const Scene& scene);
  // Catalog files that hold at most this many bytes together are read at once on the UI thread (a millisecond
  // or so); larger ones on the worker pool, whose hand-back costs a frame or two.
  static constexpr std::uint64_t kReadAtOnceBytes = 64 * 1024;
  // The pool of scene to read files on: its WorkerPool when the files that exist hold more than kReadAtOnceBytes
  // together, else nullptr (read them at once; see onWorkers in WorkerPool.h).
  static WorkerPool* poolFor(const Scene& scene, std::initializer_list<std::filesystem::path> files);
  // The warning that a catalog was skipped for error (whose message names the file and the place).
  static void logSkipped(Log& log, const std::exception& error);

  // The text of field of every element of the array under key, in order.
  static std::vector<std::string> texts(const Json& catalog, std::string_view key, std::string_view field);
  // prefix joined with the text of field, for every element of the array under key, in order.
  static std::vector<std::string> addresses(const Json& catalog, std::string_view key, std::string_view field,
                                            std::string_view prefix, Log& log);

  // The sticker contents catalog ("STICKERS_CAT_IMAGE") placed in the tabs: each sticker's picture address goes
  // to the first tab named by its "category"; a sticker of no tab is dropped.
  static std::vector<std::vector<std::string>> placeStickers(const std::vector<std::string>& tabs, const Json& contents,
                                                             std::string_view prefix, Log& log);

  // prefix joined with name, or nothing (and a line in the log) when name would leave prefix.
  static std::optional<std::string> join(std::string_view prefix, const std::string& name, Log& log);

  // The content server's address of a catalog picture that a document names by its file name, by the cache folder
  // it is kept in (StorageFolders::kBgImages, kFrameImages, kStickerImagesContent, kPatternImages; with or
  // without a trailing "/"): a template names its pictures as the catalogs do. Nothing (and a line in the log) for
  // another folder or a name that would leave the server folder.
  static std::optional<std::string> pictureAddress(std::string_view cacheFolder, const std::string& name, Log& log);
};

}  // namespace letrova
