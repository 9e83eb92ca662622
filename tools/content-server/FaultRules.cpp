/*
 * Builds one FaultRule per request path from a JSON file and from command-line flags. Both sources
 * reduce their input to a path, a kind and a JSON value and pass these to set(), which checks
 * values and combinations, so the same limits hold for both. Kinds given for one path gather in
 * one rule, and a kind given again replaces its earlier value. find() then hands out the rule and
 * describe() puts it into words. Nothing here locks the map, so loading has to be finished before
 * threads start to look rules up.
 */
#include "tools/content-server/FaultRules.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace letrova {

namespace {

constexpr const char* kKinds =
    "status, dropAfter, noLength, bytesPerSecond, chunkDelayMs, chunkSize, announceLength, redirect";

// Accepts 500 but not -1, 1.5 or "500". A number too large for int64_t turns negative in the test
// and is refused as well.
uint64_t count(const nlohmann::json& value, const std::string& where) {
  if (!value.is_number_integer() || value.get<int64_t>() < 0) {
    throw std::runtime_error(where + ": expected a whole number of 0 or more, got " + value.dump());
  }
  return value.get<uint64_t>();
}

}  // namespace

std::string FaultRule::describe() const {
  std::ostringstream text;
  // Empty until the first kind is written, so the text has no leading comma. The kinds come out in
  // the order below, whatever order they were set in.
  const char* separator = "";
  const auto add = [&](const char* kind, const auto& value) {
    text << separator << kind << '=' << value;
    separator = ", ";
  };
  if (status) add("status", *status);
  if (dropAfter) add("dropAfter", *dropAfter);
  if (noLength) add("noLength", "true");
  if (bytesPerSecond) add("bytesPerSecond", *bytesPerSecond);
  if (chunkDelayMs) add("chunkDelayMs", *chunkDelayMs);
  if (chunkSize) add("chunkSize", *chunkSize);
  if (announceLength) add("announceLength", *announceLength);
  if (redirect) add("redirect", *redirect);
  return text.str();
}

FaultRules FaultRules::fromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("fault rules " + file.string() + ": cannot be read");
  }
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& error) {
    throw std::runtime_error("fault rules " + file.string() + ": not JSON: " + error.what());
  }
  if (!document.is_object()) {
    throw std::runtime_error("fault rules " + file.string() + ": expected an object of path -> rule");
  }
  // Filled locally and returned only when every entry has passed, so a bad file yields no partial
  // set.
  FaultRules rules;
  for (const auto& [path, rule] : document.items()) {
    const std::string where = "fault rules " + file.string() + ", path \"" + path + "\"";
    if (!rule.is_object()) {
      throw std::runtime_error(where + ": expected an object of kind -> value");
    }
    for (const auto& [kind, value] : rule.items()) {
      rules.set(path, kind, value, where + ", " + kind);
    }
  }
  return rules;
}

void FaultRules::addFlag(std::string_view flag) {
  const std::string where = "--fault " + std::string(flag);
  const auto equals = flag.find('=');
  // Takes the last colon before the first "=", so a path may contain colons:
  // "/a:b.json:status=500" splits into "/a:b.json", "status" and "500". Colons and equals signs
  // after that first "=" belong to the value, as in "/old:redirect=/new?x=1".
  const auto colon = equals == std::string_view::npos ? std::string_view::npos : flag.rfind(':', equals);
  if (colon == std::string_view::npos) {
    throw std::runtime_error(where + ": expected PATH:KIND=VALUE");
  }
  const std::string path(flag.substr(0, colon));
  const std::string kind(flag.substr(colon + 1, equals - colon - 1));
  const std::string valueText(flag.substr(equals + 1));
  nlohmann::json value;
  // A redirect target is not valid JSON without quotes, so it skips the parser; other values are
  // parsed to get the number or boolean types that set() tests.
  if (kind == "redirect") {
    value = valueText;  // an address, as it stands
  } else {
    try {
      value = nlohmann::json::parse(valueText);
    } catch (const nlohmann::json::parse_error&) {
      throw std::runtime_error(where + ": the value \"" + valueText + "\" is not a number or true/false");
    }
  }
  set(path, kind, value, where);
}

void FaultRules::set(const std::string& path, const std::string& kind, const nlohmann::json& value,
                     const std::string& where) {
  if (path.empty() || path.front() != '/') {
    throw std::runtime_error(where + ": the path must start with \"/\"");
  }
  // Creates the rule on first use and otherwise returns the existing one, which is how a flag adds
  // to a rule read from the file.
  FaultRule& rule = m_rules[path];
  if (kind == "status") {
    const uint64_t status = count(value, where);
    if (status < 100 || status > 599) {
      throw std::runtime_error(where + ": a status code is between 100 and 599, got " + value.dump());
    }
    rule.status = static_cast<int>(status);
  } else if (kind == "dropAfter") {
    rule.dropAfter = count(value, where);
  } else if (kind == "noLength") {
    if (!value.is_boolean()) {
      throw std::runtime_error(where + ": expected true or false, got " + value.dump());
    }
    rule.noLength = value.get<bool>();
  } else if (kind == "bytesPerSecond") {
    rule.bytesPerSecond = count(value, where);
    // The server divides by this rate to work out its delay, so 0 cannot be let through.
    if (*rule.bytesPerSecond == 0) {
      throw std::runtime_error(where + ": the rate must be above 0");
    }
  } else if (kind == "chunkDelayMs") {
    rule.chunkDelayMs = count(value, where);
  } else if (kind == "chunkSize") {
    rule.chunkSize = count(value, where);
    // With pieces of 0 bytes the body would never advance.
    if (*rule.chunkSize == 0) {
      throw std::runtime_error(where + ": a piece holds at least 1 byte");
    }
  } else if (kind == "announceLength") {
    rule.announceLength = count(value, where);
  } else if (kind == "redirect") {
    // The text becomes the value of the Location header, which a line break would end early.
    if (!value.is_string() || value.get<std::string>().empty() ||
        value.get<std::string>().find_first_of("\r\n") != std::string::npos) {
      throw std::runtime_error(where + ": expected an address on one line, got " + value.dump());
    }
    rule.redirect = value.get<std::string>();
  } else {
    throw std::runtime_error(where + ": unknown fault kind \"" + kind + "\" (" + kKinds + ")");
  }
  // Both combination checks run after each kind is set, so the order does not matter: status 500
  // followed by a redirect fails just as the reverse does. A redirect without a status passes, and
  // the server then uses 302.
  if (rule.redirect && rule.status && (*rule.status < 300 || *rule.status > 399)) {
    throw std::runtime_error(where + ": a redirect answers with a 3xx status, not " + std::to_string(*rule.status));
  }
  // Chunked sending carries no Content-Length to falsify. noLength given as false passes, as it
  // equals the default.
  if (rule.noLength && rule.announceLength) {
    throw std::runtime_error(where + ": noLength and announceLength cannot both be set for " + path);
  }
}

// The match is exact, so "/a" and "/a/" are different keys. The pointer refers into the map and is
// good for as long as this object keeps the rule.
const FaultRule* FaultRules::find(const std::string& path) const {
  const auto found = m_rules.find(path);
  return found == m_rules.end() ? nullptr : &found->second;
}

}  // namespace letrova
