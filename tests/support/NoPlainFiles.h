#pragma once
// Paths that name something other than a plain file, for the rule that
// commands read and write plain files only. Linux: a FIFO made in the
// folder (no writer ever opens it, so a read that waited for one would hang
// the test) and /dev/null. Windows: device names in a folder, with and
// without an extension (\\.\ paths, at which the Windows file layer finds
// no file at all, are left to its own tests).

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace zv::test {

std::vector<std::wstring> NoPlainFiles(const TempDir& dir);

}  // namespace zv::test
