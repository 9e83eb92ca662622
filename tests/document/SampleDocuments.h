#pragma once

#include "document/ItemDatabase.h"

#include <string>

namespace letrova::test {

// The path of a file in tests/document/fixtures.
std::string fixturePath(const std::string& name);

// The bytes of a file in tests/document/fixtures.
std::string readFixture(const std::string& name);

// The document of fixtures/one-page.xml: one page with a sticker, a solid, a gradient and a per-letter text layer,
// its values made with the value encodings as the document writer of the editor makes them.
ItemDatabase onePageDocument();

}  // namespace letrova::test
