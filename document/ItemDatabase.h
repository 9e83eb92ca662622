#pragma once

#include "document/ItemEntry.h"

#include <vector>

namespace letrova {

// A creation document: its pages in order. A plain record; the XML file calls the list "Data".
struct ItemDatabase {
  std::vector<ItemEntry> list;

  bool operator==(const ItemDatabase&) const = default;
};

}  // namespace letrova
