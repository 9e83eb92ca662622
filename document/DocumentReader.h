#pragma once

#include "document/ItemDatabase.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace letrova {

// Reads a creation document from the bytes of its XML file; fileName is used only in messages. Elements are matched
// by name in any order, unknown elements are skipped, missing ones keep the record defaults, a UTF-8 byte-order mark
// is accepted. Throws DocumentError (file, line, element) for malformed XML, a root other than ItemDatabase, a
// colorStyle or indexNo that is not a 32-bit integer, or text XML cannot carry; nothing is returned then.
ItemDatabase readItemDatabaseXml(std::string_view bytes, const std::string& fileName);

// Reads the whole file and then the document in it, as readItemDatabaseXml. Throws DocumentError naming the file
// when it cannot be read.
ItemDatabase loadItemDatabase(const std::filesystem::path& file);

}  // namespace letrova
