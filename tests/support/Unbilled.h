#pragma once

#include <cstdint>

#include "data/Database.h"
#include "data/DynamicArray.h"

namespace talbreno::testing {

// How many invoices of database are not billed (attribute 10 empty).
inline int Unbilled(Database& database) {
  DynamicArray query;
  query.SetValue(1, "SSELECT FACTURORG AVEC 10 = \"\"");
  query.SetValue(2, "FACTURORG");
  query.SetValue(3, "0");
  std::int32_t status = 0;
  const auto keys = database.Select(query.Value(), "", status);
  return keys->Value().empty() ? 0 : static_cast<int>(keys->DCount());
}

}  // namespace talbreno::testing
