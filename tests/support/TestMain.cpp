/*
 * Holds the path in a function-local static, created on first use; null becomes empty.
 */
#include "support/TestMain.h"

namespace zv::test {
namespace {
std::string& BinaryPath() {
  static std::string path;
  return path;
}
}  // namespace

void RememberTestBinary(const char* argv0) { BinaryPath() = argv0 ? argv0 : ""; }
const std::string& TestBinaryPath() { return BinaryPath(); }
}  // namespace zv::test
