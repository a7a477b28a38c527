#pragma once
#include <string>

namespace zv::test {
// Where the test binary lives, for tests that start helper programs built
// beside it.
void RememberTestBinary(const char* argv0);
const std::string& TestBinaryPath();
}  // namespace zv::test
