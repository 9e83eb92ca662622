#pragma once

#include "document/DocumentError.h"
#include "document/DocumentFileNames.h"
#include "document/ItemDatabase.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace letrova {

// Reads a creation document from the bytes of its XML file; fileName is used only in messages. Elements are matched
// by name in any order, unknown elements are skipped, missing ones keep the record defaults, a UTF-8 byte-order mark
// is accepted. Throws DocumentError (file, line, element) for malformed XML, a root other than ItemDatabase, a
// colorStyle or indexNo that is not a 32-bit integer, text XML cannot carry, a DOCTYPE, an entity other than the five
// predefined ones, a character reference such as &#0; to a character XML cannot carry, or a file name field that
// would leave the document's folder (fileNameProblem); nothing is returned then.
//
// With onBadFileName, a file name field that fileNameProblem refuses is instead handed to it (as the error that would
// have been thrown) and read as empty: that one picture or font is left out and the rest of the document stands, as
// an editor opening a template wants; without it (the document checker) the whole document is refused.
using BadFileNameHandler = std::function<void(const DocumentError&)>;
ItemDatabase readItemDatabaseXml(std::string_view bytes, const std::string& fileName,
                                 const BadFileNameHandler& onBadFileName = {});

// The largest document file loadItemDatabase reads unless told otherwise: far above any real creation (a page of
// twenty styled layers is a few tens of kilobytes), far below what would strain the app's memory.
inline constexpr std::uint64_t kDocumentFileSizeLimit = 16u * 1024u * 1024u;

// Reads the whole file and then the document in it, as readItemDatabaseXml. Only a regular file of at most maxBytes
// is read; a folder, a device, a pipe, a larger file or one that cannot be opened throws DocumentError naming the
// file. onBadFileName as for readItemDatabaseXml.
ItemDatabase loadItemDatabase(const std::filesystem::path& file, std::uint64_t maxBytes = kDocumentFileSizeLimit,
                              const BadFileNameHandler& onBadFileName = {});

}  // namespace letrova
