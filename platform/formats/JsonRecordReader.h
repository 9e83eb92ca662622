#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace letrova {

// Reads the elements of the array under one member of a JSON object as records: of each element only the fields
// asked for, each as text, handed over one element at a time without building the document, so that a catalog of
// thousands of elements costs little more than scanning its text, and a reader that has what it needs can stop.
//
// A record holds what JsonReader::parse followed by arrayOf and textOf would give: a string as it stands, a number
// or a boolean as written in JSON, an empty text for a missing, null, object or array field and for every field of
// an element that is not an object; of a repeated name the last member counts (a repeated field overwrites, a
// repeated array member restarts the records). Nothing comes when the text is not an object or the member holds no
// array. A malformed text raises the FormatError of JsonReader::parse (source, line and column) where it is met.
class JsonRecordReader {
 public:
  // Where the records go.
  class Sink {
   public:
    virtual ~Sink() = default;
    // The next element's fields, in the order they were asked for (they may be moved from). Returning false stops
    // the reading there.
    virtual bool record(std::vector<std::string>& fields) = 0;
    // The array's member came again: the records handed over so far no longer count.
    virtual void restart() = 0;
  };

  // Reads text (named source in errors), handing the records of the array under key to sink. True when the text
  // was read to its end, false when the sink stopped it (the rest is not read, nor checked).
  static bool read(std::string_view text, std::string_view source, std::string_view key,
                   const std::vector<std::string>& fields, Sink& sink);
};

}  // namespace letrova
