// The creation document reader on any bytes (item_data.xml of a template package or a saved creation).
// Beyond not crashing: a failure is a DocumentError naming the file and a line inside it, and a document the reader
// accepts can be saved, and reads back from its saved form unchanged (the editor saves what it opened).

#include <algorithm>
#include <string>

#include "document/DocumentError.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "fuzz/FuzzCheck.h"

namespace letrova::fuzz {

// One input, as LLVMFuzzerTestOneInput below hands it over.
int fuzzOne(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = asText(data, size);
  ItemDatabase document;
  try {
    document = readItemDatabaseXml(bytes, "item_data.xml");
  } catch (const DocumentError& error) {
    note(error.what());
    const auto lines = 1 + std::count(bytes.begin(), bytes.end(), '\n');
    check(error.file() == "item_data.xml", "a reading error names the file");
    check(error.line() >= 1 && error.line() <= lines, "a reading error names a line of the file");
    return 0;
  }

  // Writing may not refuse what reading accepted; a DocumentError escaping here is a finding.
  const std::string written = writeItemDatabaseXml(document);
  const ItemDatabase again = readItemDatabaseXml(written, "rewritten.xml");
  check(again == document, "the saved form reads back as the document that was read");
  check(writeItemDatabaseXml(again) == written, "the saved form is canonical: saving it again changes nothing");
  return 0;
}

}  // namespace letrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return letrova::fuzz::fuzzOne(data, size);
}
