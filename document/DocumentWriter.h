#pragma once

#include "document/ItemDatabase.h"

#include <filesystem>
#include <string>

namespace letrova {

// The creation document as the exact bytes of its XML file (see docs/document-format.md): UTF-8 without a byte-order
// mark, two-space indentation, line feeds, no line break after the root's end tag. Throws DocumentError naming the
// element when a text is not UTF-8 or holds a character XML cannot carry.
std::string writeItemDatabaseXml(const ItemDatabase& document);

// Writes the document into file, created or truncated. The text is built whole before the file is opened, so a
// document that cannot be written leaves the file untouched. Throws DocumentError naming the file.
void saveItemDatabase(const ItemDatabase& document, const std::filesystem::path& file);

}  // namespace letrova
