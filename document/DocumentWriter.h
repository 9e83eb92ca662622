#pragma once

#include "document/ItemDatabase.h"

#include <filesystem>
#include <string>

namespace letrova {

// The creation document as the exact bytes of its XML file (see docs/document-format.md): UTF-8 without a byte-order
// mark, two-space indentation, line feeds, no line break after the root's end tag. Throws DocumentError naming the
// element when a text is not UTF-8 or holds a character XML cannot carry, or a file name field would leave its
// folder (fileNameProblem).
std::string writeItemDatabaseXml(const ItemDatabase& document);

// Writes the document into file, replacing it atomically: the text is built whole, written beside the file, flushed
// and renamed over it, so a document that cannot be written, a full disk or a crash mid-write leaves the earlier
// file whole. Throws DocumentError naming the file.
void saveItemDatabase(const ItemDatabase& document, const std::filesystem::path& file);

}  // namespace letrova
