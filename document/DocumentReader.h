#pragma once

#include "document/DocumentFileNames.h"
#include "document/ItemDatabase.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace letrova {

// Reads a creation document from the bytes of its XML file; fileName is used only in messages. Elements are matched
// by name in any order, unknown elements are skipped, missing ones keep the record defaults, a UTF-8 byte-order mark
// is accepted. Throws DocumentError (file, line, element) for malformed XML, a root other than ItemDatabase, a
// colorStyle or indexNo that is not a 32-bit integer, text XML cannot carry, a DOCTYPE, an entity other than the five
// predefined ones, a character reference such as &#0; to a character XML cannot carry, or a file name field that
// would leave the document's folder (fileNameProblem); nothing is returned then.
ItemDatabase readItemDatabaseXml(std::string_view bytes, const std::string& fileName);

// The largest document file loadItemDatabase reads unless told otherwise: far above any real creation (a page of
// twenty styled layers is a few tens of kilobytes), far below what would strain the app's memory.
inline constexpr std::uint64_t kDocumentFileSizeLimit = 16u * 1024u * 1024u;

// Reads the whole file and then the document in it, as readItemDatabaseXml. Only a regular file of at most maxBytes
// is read; a folder, a device, a pipe, a larger file or one that cannot be opened throws DocumentError naming the
// file.
ItemDatabase loadItemDatabase(const std::filesystem::path& file, std::uint64_t maxBytes = kDocumentFileSizeLimit);

}  // namespace letrova
