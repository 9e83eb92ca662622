#include "shell/AppLeftovers.h"

#include <string_view>
#include <system_error>
#include <vector>

#include "shell/StorageFolders.h"

namespace letrova {

namespace fs = std::filesystem;

namespace {

void removeOne(const fs::path& path, SweepReport& report) {
  std::error_code error;
  fs::remove_all(path, error);
  if (error) {
    report.failures.push_back("cannot remove " + path.string() + ": " + error.message());
  } else {
    report.removed.push_back(path);
  }
}

void merge(SweepReport part, SweepReport& report) {
  report.removed.insert(report.removed.end(), part.removed.begin(), part.removed.end());
  report.failures.insert(report.failures.end(), part.failures.begin(), part.failures.end());
}

// The entries of folder that match, not following a link to the folder.
template <class Match>
void removeEntries(const fs::path& folder, const Match& match, SweepReport& report) {
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(folder, error))) return;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (match(*it)) found.push_back(it->path());
  }
  if (error) report.failures.push_back("cannot read " + folder.string() + ": " + error.message());
  for (const fs::path& path : found) removeOne(path, report);
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A draft's save swaps the new draft with the old one in one step where the file system can (the old one is then
// left under the staged name, which the sweep removes); elsewhere it sets the old draft aside as ".NAME.old", renames
// the new one in as "NAME", then removes the old one. A save cut short between those two renames leaves only the old
// draft, which is put back; one cut short after them leaves a spare old copy, which goes.
void restoreSetAsideDrafts(const fs::path& drafts, SweepReport& report) {
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(drafts, error))) return;
  std::vector<fs::path> setAside;
  for (fs::directory_iterator it(drafts, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 5 && name.front() == '.' && endsWith(name, ".old") && it->is_directory(error)) {
      setAside.push_back(it->path());
    }
  }
  for (const fs::path& old : setAside) {
    const std::string name = old.filename().string();
    const fs::path draft = drafts / name.substr(1, name.size() - 1 - 4);
    if (fs::exists(fs::symlink_status(draft, error))) {
      removeOne(old, report);
    } else if (fs::rename(old, draft, error); error) {
      report.failures.push_back("cannot put the draft " + old.string() + " back: " + error.message());
    }
  }
}

}  // namespace

SweepReport removeLinkedStorageFolders(const fs::path& dataRoot) {
  SweepReport report;
  std::error_code error;
  for (const StorageEntry& entry : StorageFolders::entries()) {
    if (entry.root != StorageRoot::DataRoot || entry.created == StorageCreation::Shipped) continue;
    const fs::path folder = dataRoot.string() + std::string(entry.name);
    // remove_all on a link removes the link, never what it points at.
    if (fs::is_symlink(fs::symlink_status(folder, error))) removeOne(folder, report);
  }
  return report;
}

SweepReport sweepAppLeftovers(const AppLeftoverFolders& folders) {
  SweepReport report;
  merge(sweepStagingLeftovers(folders.dataRoot), report);
  const fs::path drafts = folders.dataRoot.string() + std::string(StorageFolders::kDrafts);
  restoreSetAsideDrafts(drafts, report);
  removeEntries(
      drafts,
      [](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        return name.size() > 1 && name.front() == '.' && endsWith(name, ".partial");
      },
      report);
  removeEntries(
      folders.dataRoot.string() + std::string(StorageFolders::kTamplates),
      [](const fs::directory_entry& entry) {
        std::error_code ignored;
        return entry.is_regular_file(ignored) && endsWith(entry.path().filename().string(), ".zip");
      },
      report);
  for (std::string_view copies : {StorageFolders::kSaveCopies, StorageFolders::kEditorSaveCopies}) {
    removeEntries(
        folders.persistentData.string() + std::string(copies),
        [](const fs::directory_entry& entry) {
          std::error_code ignored;
          return entry.is_regular_file(ignored);
        },
        report);
  }
  return report;
}

}  // namespace letrova
