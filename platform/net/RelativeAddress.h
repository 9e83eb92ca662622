#pragma once
// Addresses built from names that come from outside (catalog entries, documents, feeds): a name joined onto a base
// address stays below it, and a cache file is named by the last segment of its address.

#include <string>
#include <string_view>

namespace letrova {

// Why name cannot be joined onto a base address, or an empty text when it can. A joinable name is a relative path
// of non-empty segments, none of them "." or "..", without a scheme ("http:", "file:"), a leading "/", a backslash
// or a control character, and still so once its percent escapes are decoded ("%2e%2e" is ".."). A query or a
// fragment may follow.
std::string relativeAddressProblem(std::string_view name);

// base + name, for a base that ends in "/" and a joinable name. Throws std::invalid_argument naming the name, the
// base and the reason otherwise.
std::string joinRelativeAddress(std::string_view base, std::string_view name);

// Everything after the last "/" of address (the whole address when it has none); what a downloaded file is stored
// under.
std::string_view lastPathSegment(std::string_view address);

}  // namespace letrova
