/*
 * Turns a byte stream into numbered lines for the render loop. next() pulls bytes one at a time
 * through get(), which refills a fixed buffer, then judges the whole line and either splits it at
 * tabs or fills in problem. A refused line still returns true, so the caller must ask good()
 * before using the fields. countLines() uses up the stream it is given, so that stream must be
 * rewound before a reader works on it.
 */
#include "app/NamesReader.h"

#include <algorithm>

#include "platform/formats/Utf8.h"

namespace letrova {

std::string NamesLine::name() const {
  std::string joined;
  for (const std::string& field : fields) {
    if (!joined.empty() && !field.empty()) joined += ' ';
    joined += field;
  }
  return joined;
}

int NamesReader::get() {
  if (m_at == m_end) {
    if (m_ended) return -1;
    m_in.read(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_end = static_cast<std::size_t>(m_in.gcount());
    m_at = 0;
    if (m_end == 0) {
      m_ended = true;
      return -1;
    }
  }
  return static_cast<unsigned char>(m_buffer[m_at++]);
}

bool NamesReader::next(NamesLine& line) {
  std::string text;
  bool tooLong = false;
  int c = get();
  if (c < 0) return false;
  for (; c >= 0 && c != '\n'; c = get()) {
    // The one byte past kMaxBytes leaves room for a "\r": 4000 bytes and a "\r" still pass, while
    // 4001 other bytes are refused below.
    if (text.size() < kMaxBytes + 1) {
      text.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
  }
  ++m_number;
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (m_number == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);

  line.number = m_number;
  line.fields.clear();
  line.problem.clear();
  if (tooLong || text.size() > kMaxBytes) {
    line.problem = "longer than " + std::to_string(kMaxCharacters) + " characters";
  } else if (!isValidUtf8(text)) {
    line.problem = "not valid UTF-8";
  } else if (utf8Length(text) > kMaxCharacters) {
    line.problem = "longer than " + std::to_string(kMaxCharacters) + " characters";
  } else if (std::all_of(text.begin(), text.end(), [](char ch) { return ch == ' ' || ch == '\t'; })) {
    line.problem = "empty line";
  } else {
    std::size_t begin = 0;
    for (;;) {
      const std::size_t tab = text.find('\t', begin);
      line.fields.push_back(text.substr(begin, tab == std::string::npos ? std::string::npos : tab - begin));
      if (tab == std::string::npos) break;
      begin = tab + 1;
    }
  }
  return true;
}

std::uint64_t NamesReader::countLines(std::istream& in) {
  std::array<char, 1 << 16> buffer{};
  std::uint64_t lines = 0;
  bool open = false;  // bytes seen after the last line end
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    const auto count = static_cast<std::size_t>(in.gcount());
    const auto ends = static_cast<std::uint64_t>(std::count(buffer.data(), buffer.data() + count, '\n'));
    lines += ends;
    // "a\nb" has one line end and an open tail, so it counts 2; "a\nb\n" has two ends and no tail,
    // also 2.
    open = buffer[count - 1] != '\n';
    if (in.eof()) break;
  }
  return lines + (open ? 1 : 0);
}

}  // namespace letrova
