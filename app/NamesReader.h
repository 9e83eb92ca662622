#pragma once

// The names file of `letrova render`, read as a stream: one picture a line, its tab-separated fields for the
// template's text layers in document order. Only the line being read is in memory, whatever the file's size, and
// at most kMaxBytes of it: the rest of an over-long line is skipped, never stored.
//
// A line ends at "\n" (a "\r" before it is dropped); a last line without one counts too. A byte-order mark at the
// start of the file is dropped. A line is refused, with its number and the reason, when it has no visible
// character (empty, or only spaces and tabs), holds more than kMaxCharacters characters, or is not UTF-8.

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace letrova {

struct NamesLine {
  std::uint64_t number = 0;         // 1 for the first line of the file
  std::vector<std::string> fields;  // a good line's fields, split at tabs (at least one)
  std::string problem;              // why the line is refused; empty for a good line

  bool good() const { return problem.empty(); }
  // The fields joined by single spaces: what names the picture's file.
  std::string name() const;
};

class NamesReader {
 public:
  static constexpr std::size_t kMaxCharacters = 1000;
  // A character is at most four bytes; a line past this is too long whatever it holds.
  static constexpr std::size_t kMaxBytes = kMaxCharacters * 4;

  explicit NamesReader(std::istream& in) : m_in(in) {}
  NamesReader(const NamesReader&) = delete;
  NamesReader& operator=(const NamesReader&) = delete;

  // Reads the next line into line; false at the end of the input (line untouched).
  bool next(NamesLine& line);

  // Counts the lines of a stream as next() would see them, without keeping any.
  static std::uint64_t countLines(std::istream& in);

 private:
  // The next byte, or -1 at the end of the input.
  int get();

  std::istream& m_in;
  std::array<char, 1 << 16> m_buffer{};
  std::size_t m_at = 0;
  std::size_t m_end = 0;
  std::uint64_t m_number = 0;
  bool m_ended = false;
};

}  // namespace letrova
