/*
 * Supplies malloc-backed memory for large blocks and reads whole files into a TLargeBuffer.
 */
#include <cstdlib>

#include "platform/LargeFile.h"
#include "platform/HostFiles.h"
#include "platform/win32/Win32WholeFile.h"

namespace zv {

char* AllocateLarge(size_t size, size_t& capacity) {
  // Size 0 still allocates one byte, so a null result always means failure.
  capacity = size;
  return static_cast<char*>(std::malloc(size > 0 ? size : 1));
}

void FreeLarge(char* data, size_t) { std::free(data); }

ReadResult ReadWholeFileLarge(const std::wstring& path, TLargeBuffer& bytes) {
  return ReadWholeFileInto(path, bytes, [](TLargeBuffer& buffer, size_t n) { buffer.Resize(n); });
}

}  // namespace zv
