#pragma once
// The records of a row list: one per row, in row order. The row number selects the row's items from the list's
// addresses (row k of a two-item list shows items 2k and 2k + 1).

#include <cstdint>
#include <string>

namespace letrova {

// The base of every row record.
struct Data {
  virtual ~Data() = default;
};

struct RowData : Data {
  std::string userName = "Data";
  std::string userAvatarSpritePath;
  // The row number k.
  std::int32_t userHighScore = 0;
};

}  // namespace letrova
