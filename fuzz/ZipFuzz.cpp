// Zip extraction on any bytes (template packages). Each input is written to a file in a private temporary folder
// and unpacked next to it. Beyond not crashing: extraction is all or nothing (after a failure neither the target
// nor a staging folder is left), and after success the folder holds only regular files and folders, as many and
// as large as the summary says.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/IoError.h"
#include "platform/formats/ZipExtractor.h"

namespace letrova::fuzz {
namespace fs = std::filesystem;

namespace {

// Small limits keep a run fast and its disk use low; the checks against them are the same code as the app's.
constexpr ZipLimits kLimits{.maxEntries = 256, .maxTotalBytes = std::uint64_t{4} << 20};

// The private folder of this process, removed when it ends normally (tools/fuzz.sh also points TMPDIR at a
// folder of its own, for runs that end by a crash).
const fs::path& workFolder() {
  // Never destroyed, so that the exit handler can still use it.
  static const fs::path* folder = [] {
    std::string pattern = (fs::temp_directory_path() / "letrova-fuzz-zip-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr, "a private temporary folder can be made");
    auto* made = new fs::path(pattern);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(workFolder(), ignored);
    });
    return made;
  }();
  return *folder;
}

}  // namespace

// One input, as LLVMFuzzerTestOneInput below hands it over.
int fuzzOne(const std::uint8_t* data, std::size_t size) {
  const fs::path archive = workFolder() / "package.zip";
  const fs::path target = workFolder() / "package";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    check(out.good(), "the archive file can be written");
  }

  ZipSummary summary;
  bool extracted = false;
  try {
    summary = ZipExtractor::extract(archive, target, kLimits);
    extracted = true;
  } catch (const FormatError& error) {
    note(error.what());
    check(std::string_view(error.what()).starts_with(archive.string()), "an archive error names the archive");
  } catch (const IoError& error) {
    note(error.what());
    // File system limits reached by a hostile archive (a name too long for the system, say).
  }

  check(extracted == fs::exists(fs::symlink_status(target)), "the target folder exists exactly after success");
  if (extracted) {
    std::size_t files = 0;
    std::uint64_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(target)) {
      const fs::file_status status = entry.symlink_status();
      check(fs::is_regular_file(status) || fs::is_directory(status), "only files and folders are unpacked");
      if (fs::is_regular_file(status)) {
        ++files;
        bytes += fs::file_size(entry.path());
      }
    }
    check(files == summary.files && bytes == summary.bytes, "the summary counts the files and bytes unpacked");
    check(bytes <= kLimits.maxTotalBytes, "the unpacked bytes keep to the limit");
    fs::remove_all(target);
  }
  // Only the archive is left: no staging folder survives success or failure.
  std::size_t left = 0;
  for (const auto& entry : fs::directory_iterator(workFolder())) {
    check(entry.path() == archive, "no staging folder is left behind");
    ++left;
  }
  check(left == 1, "the archive file is still there");
  return 0;
}

}  // namespace letrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return letrova::fuzz::fuzzOne(data, size);
}
