/*
 * Reads cached catalog files and turns their records into texts and picture addresses, leaving out
 * what cannot be used instead of failing the whole load. readText is the common entry to the disk;
 * read parses its text into a Json tree, while readTexts pulls a single field out through a record
 * sink without building that tree. Every address goes through join, which decides whether a name
 * may be attached to a prefix. Problems are reported through the log and an empty optional, so
 * callers have to test the result before using it.
 */
#include "catalog/CatalogFiles.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/formats/FileIo.h"
#include "platform/formats/JsonRecordReader.h"
#include "platform/net/RelativeAddress.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/workers/WorkerPool.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace {

// A plain file name ("t12.png"): one segment of letters, digits, ".", "-" and "_", not "." or "..". It can never
// leave its folder, so the full check (schemes, escapes, segments) is not needed for it; catalogs of thousands of
// entries are made of such names.
bool isPlainFileName(const std::string& name) {
  // An empty name would pass the loop and count as plain; join deals with that case before it
  // asks.
  if (name == "." || name == "..") return false;
  for (const char ch : name) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
                       ch == '-' || ch == '_';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

std::filesystem::path CatalogFiles::cachedPath(const Scene& scene, std::string_view folder, std::string_view address) {
  // Takes the last segment of the address, just as FireWebRequest does when it stores a download,
  // so a reader finds the file under the name it was saved with.
  return StorageFolders::path(scene, folder, lastPathSegment(address));
}

std::optional<std::string> CatalogFiles::join(std::string_view prefix, const std::string& name, Log& log) {
  // An entry without a name yields the prefix alone, not a refusal.
  if (name.empty()) return std::string(prefix);
  // The short way needs a prefix ending in a slash, since it only glues the two together: "pics/"
  // and "t12.png" give "pics/t12.png". A name such as "set1/t12.png" contains a slash, is not
  // plain, and takes the checked way below.
  if (!prefix.empty() && prefix.back() == '/' && isPlainFileName(name)) {
    std::string joined;
    joined.reserve(prefix.size() + name.size());
    return joined.append(prefix).append(name);
  }
  try {
    return joinRelativeAddress(prefix, name);
  } catch (const std::invalid_argument& refused) {
    // A refused name costs only its own entry; the caller gets nullopt and carries on with the
    // next.
    log.warn(std::string("catalog entry left out: ") + refused.what());
    return std::nullopt;
  }
}

std::uint64_t CatalogFiles::sizeLimit(const Scene& scene) {
  const DownloadService* downloads = scene.services().find<DownloadService>();
  // Without a download service the default limits apply, so reading is bounded in either case.
  // Using the catalog body limit keeps the reader's bound equal to the one for downloads.
  return (downloads ? downloads->limits() : DownloadLimits{}).bodyLimit(DownloadKind::Catalog);
}

std::optional<Json> CatalogFiles::read(const std::filesystem::path& file, Log& log, std::uint64_t maxBytes) {
  const auto text = readText(file, log, maxBytes);
  if (!text) return std::nullopt;
  try {
    return JsonReader::parse(*text, file.string());
  } catch (const std::exception& error) {
    logSkipped(log, error);
    return std::nullopt;
  }
}

std::optional<std::string> CatalogFiles::readText(const std::filesystem::path& file, Log& log,
                                                  std::uint64_t maxBytes) {
  std::error_code missing;
  // A file that is not there is normal before the first download, so it returns without a log
  // line; the error code form keeps the test from throwing. A file that exists but cannot be read,
  // or is larger than maxBytes, is logged below.
  if (!std::filesystem::exists(file, missing)) return std::nullopt;
  try {
    const Bytes bytes = readRegularFile(file, maxBytes);
    return std::string(bytes.begin(), bytes.end());
  } catch (const std::exception& error) {
    logSkipped(log, error);
    return std::nullopt;
  }
}

WorkerPool* CatalogFiles::poolFor(const Scene& scene, std::initializer_list<std::filesystem::path> files) {
  std::uint64_t bytes = 0;
  for (const std::filesystem::path& file : files) {
    std::error_code missing;
    // An empty path counts as zero bytes. For a missing file file_size returns the largest
    // possible value along with an error, so the size is added only when no error is set.
    const std::uintmax_t size = file.empty() ? 0 : std::filesystem::file_size(file, missing);
    if (!missing) bytes += size;
  }
  // The sizes count together, so several small files can pass the limit as a group; a sum exactly
  // at the limit still gives null. Null also comes back when the scene has no worker pool, so
  // callers need a way to read without one.
  return bytes > kReadAtOnceBytes ? scene.services().find<WorkerPool>() : nullptr;
}

void CatalogFiles::logSkipped(Log& log, const std::exception& error) {
  // FormatError and IoError name the file, and FormatError the line and column.
  log.warn(std::string("catalog skipped: ") + error.what());
}

namespace {

// The text of one field of every record, in order.
class FieldTexts : public JsonRecordReader::Sink {
 public:
  bool record(std::vector<std::string>& fields) override {
    // readTexts asks for exactly one field, so the first entry is the whole record. It is moved
    // out, which leaves the reader's string without its content.
    texts.push_back(std::move(fields.front()));
    return true;
  }
  // Drops what was gathered so far, so that records delivered again after a restart do not appear
  // twice.
  void restart() override { texts.clear(); }
  std::vector<std::string> texts;
};

}  // namespace

std::optional<std::vector<std::string>> CatalogFiles::readTexts(const std::filesystem::path& file,
                                                                std::string_view key, std::string_view field,
                                                                Log& log, std::uint64_t maxBytes) {
  const auto text = readText(file, log, maxBytes);
  if (!text) return std::nullopt;
  FieldTexts sink;
  try {
    JsonRecordReader::read(*text, file.string(), key, {std::string(field)}, sink);
  } catch (const std::exception& error) {
    logSkipped(log, error);
    return std::nullopt;
  }
  // A member of a local object is not moved on return by itself; without the move the whole list
  // would be copied.
  return std::move(sink.texts);
}

std::vector<std::string> CatalogFiles::texts(const Json& catalog, std::string_view key, std::string_view field) {
  std::vector<std::string> out;
  for (const Json& element : JsonReader::arrayOf(catalog, key)) out.push_back(JsonReader::textOf(element, field));
  return out;
}

std::vector<std::string> CatalogFiles::addresses(const Json& catalog, std::string_view key, std::string_view field,
                                                 std::string_view prefix, Log& log) {
  std::vector<std::string> out;
  // Refused names are left out, so the result can be shorter than the list from texts: if the
  // second of three names is refused, the third lands at index 1. Positions must not be used to
  // match the two lists.
  for (const std::string& name : texts(catalog, key, field)) {
    if (auto address = join(prefix, name, log)) out.push_back(std::move(*address));
  }
  return out;
}

std::vector<std::vector<std::string>> CatalogFiles::placeStickers(const std::vector<std::string>& tabs,
                                                                  const Json& contents, std::string_view prefix,
                                                                  Log& log) {
  // One list per tab, in tab order, created up front so that a tab without stickers keeps its
  // place as an empty list.
  std::vector<std::vector<std::string>> places(tabs.size());
  // A sticker goes to the first tab of its name; looked up, not searched, so that many tabs cost no more per sticker.
  std::unordered_map<std::string, std::size_t> first;
  // try_emplace keeps the index already stored. For tabs "A", "B", "A" the map holds A at 0 and B
  // at 1, so the third tab stays empty.
  for (std::size_t t = 0; t < tabs.size(); ++t) first.try_emplace(tabs[t], t);
  for (const Json& element : JsonReader::arrayOf(contents, "STICKERS_CAT_IMAGE")) {
    const auto t = first.find(JsonReader::textOf(element, "category"));
    // A sticker whose category matches no tab is dropped without a log line; the others keep their
    // catalog order within the tab.
    if (t == first.end()) continue;
    if (auto address = join(prefix, JsonReader::textOf(element, "image"), log)) {
      places[t->second].push_back(std::move(*address));
    }
  }
  return places;
}

std::optional<std::string> CatalogFiles::pictureAddress(std::string_view cacheFolder, const std::string& name,
                                                        Log& log) {
  // Removes a single trailing slash, so a folder name is matched with or without it.
  if (cacheFolder.ends_with('/')) cacheFolder.remove_suffix(1);
  // Pairs each cache folder with the function that gives its server folder. Holding functions
  // instead of strings means only the matching row's address is asked for.
  const std::pair<std::string_view, const std::string& (*)()> kFolders[] = {
      {StorageFolders::kBgImages, &Const::bg_images_path},
      {StorageFolders::kFrameImages, &Const::frame_images_path},
      {StorageFolders::kStickerImagesContent, &Const::sticker_contentImg_path},
      {StorageFolders::kPatternImages, &Const::pattern_images_path},
  };
  for (const auto& [folder, path] : kFolders)
    if (folder == cacheFolder) return join(path(), name, log);
  // Nullopt has two causes, an unknown folder here or a name refused by join, and each writes its
  // own warning.
  log.warn("picture '" + name + "': no server folder for the cache folder '" + std::string(cacheFolder) + "'");
  return std::nullopt;
}

}  // namespace letrova
