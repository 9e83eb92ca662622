#include "platform/driver/Script.h"

#include <iostream>
#include <iterator>

#include "platform/driver/DriverError.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"

namespace letrova {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The words of one line; throws a plain message on a quoting mistake (the caller adds the place).
std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size()) break;
    // "#tap 3" is skipped whole because no word precedes it, "tap 3 # go" gives two words, and
    // "color #FF0000" keeps both of its words.
    if (line[i] == '#' && (words.empty() || i + 1 == line.size() || isBlank(line[i + 1]))) break;
    std::string word;
    // A quoted word may be empty and is still added, and a quoted "#" is a word, not a comment.
    if (line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) throw std::runtime_error("unterminated quote");
        const char c = line[i++];
        if (c == '"') break;
        if (c != '\\') {
          word += c;
          continue;
        }
        // A backslash that ends the line has nothing to escape, so the quote counts as
        // unterminated.
        if (i >= line.size()) throw std::runtime_error("unterminated quote");
        switch (const char e = line[i++]) {
          case '"':
            word += '"';
            break;
          case '\\':
            word += '\\';
            break;
          case 'n':
            word += '\n';
            break;
          case 't':
            word += '\t';
            break;
          default:
            throw std::runtime_error(std::string("unknown escape '\\") + e + "' in quotes");
        }
      }
      // Without this check, "a"b would silently become two words with no blank between them.
      if (i < line.size() && !isBlank(line[i])) throw std::runtime_error("a closing quote must end its word");
    } else {
      while (i < line.size() && !isBlank(line[i])) {
        if (line[i] == '"') throw std::runtime_error("a quote may only open a word");
        word += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace

Script Script::parse(std::string_view text, std::string name, std::filesystem::path folder) {
  Script script{std::move(name), std::move(folder), {}};
  int lineNumber = 0;
  std::size_t start = 0;
  // The bound is inclusive so that the text after the last line break is read as well. For "a\n",
  // start 2 equals the size and gives an empty second line, which adds no command; start 3 then
  // ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // With CRLF line ends the carriage return would otherwise stick to the last word, as isBlank
    // does not count it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNumber;
    try {
      std::vector<std::string> words = splitWords(line);
      if (!words.empty()) script.commands.push_back({lineNumber, std::move(words)});
    } catch (const std::runtime_error& e) {
      throw DriverError(script.name, lineNumber, e.what());
    }
    start = end + 1;
  }
  return script;
}

Script Script::load(const std::string& pathOrDash) {
  if (pathOrDash == "-") {
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    return parse(text, "-", std::filesystem::current_path());
  }
  std::string text;
  try {
    text = readWholeText(pathOrDash);
  } catch (const IoError& error) {
    throw DriverError(pathOrDash, 0, std::string("cannot read the script (") + error.what() + ")");
  }
  const std::filesystem::path path(pathOrDash);
  // Made absolute first, since a bare name such as "run.txt" has an empty parent path.
  return parse(text, pathOrDash, std::filesystem::absolute(path).parent_path());
}

}  // namespace letrova
