#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace letrova {

// File names taken from outside input (catalogs, documents, archives) pass through here before they touch the file
// system. A safe name is a relative path of one or more components separated by "/", each component non-empty and
// neither "." nor "..", with no backslash (another system's separator) and no control character. Such a name can
// never leave the folder it is joined to, whatever the folder holds, as long as the folder holds no symbolic links
// planted by someone else.

// Why name is not safe ("it contains a \"..\" component"), or an empty text when it is safe.
std::string unsafeNameReason(std::string_view name);

// Whether name is safe in the sense above.
inline bool isSafeRelativeName(std::string_view name) { return unsafeNameReason(name).empty(); }

// folder / name for a safe name; throws FormatError naming the name, the folder and the reason otherwise.
std::filesystem::path safeJoin(const std::filesystem::path& folder, std::string_view name);

// name in double quotes with control characters, quotes and backslashes escaped, for error messages.
std::string quotedName(std::string_view name);

// One file name for a cache entry that stands for a whole relative path (as a feed or catalog gives it): every byte
// other than a letter, a digit, "-", "_" and a "." that does not start the name becomes %XX, so two different paths
// never share a file, no name leaves its folder or hides as a dot file, and the same path gives the same name on
// every run. A name that would pass 200 bytes is cut and ends in a hash of the whole path.
std::string cacheFileName(std::string_view relativePath);

}  // namespace letrova
