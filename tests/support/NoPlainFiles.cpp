/*
 * The Linux branch creates its FIFO on disk, while the Windows branch only composes names, since
 * device names need no file to exist.
 */
#include "support/NoPlainFiles.h"

#ifndef _WIN32
#include <sys/stat.h>

#include "platform/HostFiles.h"
#endif

namespace zv::test {

#ifdef _WIN32
std::vector<std::wstring> NoPlainFiles(const TempDir& dir) { return {dir.Path(L"NUL"), dir.Path(L"com1.ini")}; }
#else
std::vector<std::wstring> NoPlainFiles(const TempDir& dir) {
  const std::wstring fifo = dir.Path(L"fifo");
  ::mkfifo(NativePath(fifo).c_str(), 0666);
  return {fifo, L"/dev/null"};
}
#endif

}  // namespace zv::test
