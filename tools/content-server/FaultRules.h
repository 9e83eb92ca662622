#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace letrova {

// What the content server does wrong, on purpose, for one path. Body faults apply to whatever body is sent (the file,
// or the short text of a status rule) and can be combined.
struct FaultRule {
  std::optional<int> status;               // answer with this status code and a short text body
  std::optional<uint64_t> dropAfter;       // close the connection after this many body bytes
  bool noLength = false;                   // send the body chunked, without Content-Length
  std::optional<uint64_t> bytesPerSecond;  // pace the body at about this rate
  std::optional<uint64_t> chunkDelayMs;    // wait this long before each piece after the first
  std::optional<uint64_t> chunkSize;       // bytes per piece of a paced body
  std::optional<uint64_t> announceLength;  // announce this Content-Length whatever the body's real length
  std::optional<std::string> redirect;     // answer 302 (or the 3xx of status) with this Location

  // "status=500, dropAfter=1000", for the request log.
  std::string describe() const;
};

// The fault rules of the server, keyed by request path (percent-decoded, without the query).
class FaultRules {
 public:
  // Reads a JSON object of path -> {kind: value, ...}. Throws std::runtime_error naming the file, the path and
  // the kind at fault.
  static FaultRules fromFile(const std::filesystem::path& file);

  // Adds one "PATH:KIND=VALUE" rule from the command line. Throws std::runtime_error naming the flag.
  void addFlag(std::string_view flag);

  // The rule for a request path, or null.
  const FaultRule* find(const std::string& path) const;

  bool empty() const { return m_rules.empty(); }

 private:
  // Sets one kind on the rule of path; where names the source in messages.
  void set(const std::string& path, const std::string& kind, const nlohmann::json& value, const std::string& where);

  std::map<std::string, FaultRule> m_rules;
};

}  // namespace letrova
