/*
 * Splits the text of an event attribute into BindingCall records by recursive descent: calls at
 * ';', then each call's head, then its arguments. The Parser methods share one cursor that only
 * moves forward, and each returns with it on the first character it has not used, which the caller
 * then checks. The first mistake throws a SceneError that quotes the whole text.
 */
#include "platform/screen/BindingText.h"

#include <cctype>

#include "platform/scene/SceneError.h"
#include "platform/scene/ValueText.h"

namespace letrova {

namespace {

bool isIdentifier(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front()))) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// Reads the calls one character at a time; quotes protect ',', ';' and ')' inside arguments.
class Parser {
 public:
  explicit Parser(std::string_view text) : m_text(text) {}

  // A ';' must be followed by another call: after "A:B.c;" the loop runs once more and call()
  // rejects the empty head.
  std::vector<BindingCall> parse() {
    std::vector<BindingCall> calls;
    if (trimSpaces(m_text).empty()) return calls;
    while (true) {
      calls.push_back(call());
      skipSpaces();
      if (atEnd()) break;
      if (peek() != ';') fail("expected ';' between calls");
      ++m_pos;
    }
    return calls;
  }

 private:
  BindingCall call() {
    const std::size_t start = m_pos;
    while (!atEnd() && peek() != '(' && peek() != ';') ++m_pos;
    const std::string_view head = trimSpaces(m_text.substr(start, m_pos - start));
    if (head.empty()) fail("empty call (a stray ';'?)");
    // The last ':' splits off the target, so node names may hold colons themselves.
    // "Panel:ActiveSwitch.setActive(false)" gives "Panel", then the first '.' gives "ActiveSwitch"
    // and "setActive"; a second '.' would stay in the operation and fail isIdentifier().
    const std::size_t colon = head.rfind(':');
    if (colon == std::string_view::npos) fail("call '" + std::string(head) + "' lacks TARGET:COMPONENT.OPERATION");
    BindingCall out;
    out.targetPath = std::string(trimSpaces(head.substr(0, colon)));
    const std::string_view member = trimSpaces(head.substr(colon + 1));
    const std::size_t dot = member.find('.');
    if (out.targetPath.empty()) fail("call '" + std::string(head) + "' has no target path (use '.' for this node)");
    if (dot == std::string_view::npos) fail("call '" + std::string(head) + "' lacks COMPONENT.OPERATION");
    out.component = std::string(member.substr(0, dot));
    out.operation = std::string(member.substr(dot + 1));
    if (!isIdentifier(out.component)) fail("'" + out.component + "' is not a component name");
    if (!isIdentifier(out.operation)) fail("'" + out.operation + "' is not an operation name");
    // The cursor stays on the ';', which parse() expects to consume.
    if (atEnd() || peek() == ';') {
      out.passEventArguments = true;
      return out;
    }
    ++m_pos;  // '('
    out.arguments = arguments();
    return out;
  }

  // After '(' up to and including ')'.
  std::vector<std::string> arguments() {
    std::vector<std::string> out;
    // "op( )" gives an empty list here, but "op(1,)" fails, because after a comma argument()
    // insists on some text.
    skipSpaces();
    if (!atEnd() && peek() == ')') {
      ++m_pos;
      return out;
    }
    while (true) {
      out.push_back(argument());
      skipSpaces();
      if (atEnd()) fail("missing ')'");
      if (peek() == ')') {
        ++m_pos;
        return out;
      }
      if (peek() != ',') fail("expected ',' or ')' after argument " + std::to_string(out.size()));
      ++m_pos;
    }
  }

  std::string argument() {
    skipSpaces();
    if (!atEnd() && peek() == '"') return quoted();
    // Stopping at ';' too makes a forgotten ')' show up in this call instead of swallowing the
    // next one.
    const std::size_t start = m_pos;
    while (!atEnd() && peek() != ',' && peek() != ')' && peek() != ';' && peek() != '"') ++m_pos;
    if (!atEnd() && peek() == '"') fail("a quote may only open an argument");
    const std::string_view text = trimSpaces(m_text.substr(start, m_pos - start));
    if (text.empty()) fail("empty argument (write \"\" for an empty text)");
    return std::string(text);
  }

  // Text in quotes is kept untrimmed and may be empty; "a\"b" yields a"b.
  std::string quoted() {
    ++m_pos;  // opening quote
    std::string out;
    while (true) {
      if (atEnd()) fail("unterminated quote");
      const char c = m_text[m_pos++];
      if (c == '"') return out;
      if (c == '\\') {
        if (atEnd() || (peek() != '"' && peek() != '\\')) fail("only \\\" and \\\\ may follow '\\' in quotes");
        out += m_text[m_pos++];
      } else {
        out += c;
      }
    }
  }

  bool atEnd() const { return m_pos >= m_text.size(); }
  // Callers must test atEnd() first.
  char peek() const { return m_text[m_pos]; }
  void skipSpaces() {
    while (!atEnd() && std::isspace(static_cast<unsigned char>(peek()))) ++m_pos;
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw SceneError("binding '" + std::string(m_text) + "': " + what);
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
};

}  // namespace

std::vector<BindingCall> parseBindingText(std::string_view text) { return Parser(text).parse(); }

}  // namespace letrova
