#pragma once
// What a run of the app cut short (a kill, a crash, a power cut) leaves in the folders it writes, swept at start-up
// before anything writes there again:
//   - staging files and folders under the data root (".NAME.tmp-XXXXXX" and the other staging names of
//     platform/formats/LeftoverSweep.h); the album's, which start-up sweeps on a worker with sweepStagingLeftovers
//     (a big album takes a while to read);
//   - a draft's staging folder (".NAME.partial" in "/DRAFTS"), which only a finished save renames into place, and a
//     draft the save had set aside (".NAME.old"): put back as "NAME" when the new one never arrived, else removed;
//   - a template package ("/TAMPLATES/NAME.zip"), which is deleted once unpacked, so one there now never was;
//   - the private copies of pictures being saved ("/Letrova1" and "/Letrova" under the persistent data path), which
//     are deleted once the album holds the picture.
// Storage folders of the data root that are symbolic links (planted to send the app's writes elsewhere) are removed,
// the link and never what it points at, and made again as real folders by the start-up that follows. The album is
// the user's public folder: a link there is the user's own and is kept.

#include <filesystem>
#include <string>

#include "platform/formats/LeftoverSweep.h"

namespace letrova {

class Scene;

struct AppLeftoverFolders {
  std::filesystem::path dataRoot;
  std::filesystem::path persistentData;  // where the private copies of saved pictures are kept
};

// Removes the storage folders of dataRoot that are links (the links only); the report names each.
SweepReport removeLinkedStorageFolders(const std::filesystem::path& dataRoot);

// Sweeps the leftovers listed above; every removal and failure is in the report, naming its path. Call it after
// removeLinkedStorageFolders, so that it walks no link.
SweepReport sweepAppLeftovers(const AppLeftoverFolders& folders);

}  // namespace letrova
