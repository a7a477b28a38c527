#pragma once
// Looking up the row of a command table by its letter.

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace zv {

// The row of `rows` whose `letter` is `letter`, or nullptr.
template <typename Row, size_t N>
const Row* RowOf(const Row (&rows)[N], wchar_t letter) {
  const auto row = std::find_if(std::begin(rows), std::end(rows), [&](const Row& r) { return r.letter == letter; });
  return row == std::end(rows) ? nullptr : row;
}

}  // namespace zv
