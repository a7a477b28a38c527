#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/HostFiles.h"
#include "platform/LargeFile.h"
#include "platform/posix/PosixRegularFile.h"

namespace zv {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kSmallPage = 4096;

size_t RoundUp(size_t n, size_t unit) { return (n + unit - 1) / unit * unit; }

}  // namespace

// Only stretches of 2 MiB that start on a 2 MiB boundary become huge pages:
// the mapping is made one huge page larger and trimmed to such a start. It
// ends on a huge page only where that adds at most a quarter to the size;
// otherwise its tail gets small pages, so memory stays near the size.
char* AllocateLarge(size_t size, size_t& capacity) {
  if (size < kHugePage) {
    capacity = size;
    return static_cast<char*>(std::malloc(size > 0 ? size : 1));
  }
  const size_t wholeHugePages = RoundUp(size, kHugePage);
  capacity = wholeHugePages - size <= size / 4 ? wholeHugePages : RoundUp(size, kSmallPage);
  void* mapped = ::mmap(nullptr, capacity + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  char* const raw = static_cast<char*>(mapped);
  char* const start = raw + (RoundUp(reinterpret_cast<uintptr_t>(raw), kHugePage) - reinterpret_cast<uintptr_t>(raw));
  if (start > raw) ::munmap(raw, static_cast<size_t>(start - raw));
  if (start < raw + kHugePage) ::munmap(start + capacity, static_cast<size_t>(raw + kHugePage - start));
  ::madvise(start, capacity, MADV_HUGEPAGE);  // only advice: without it the pages are small
  return start;
}

void FreeLarge(char* data, size_t capacity) {
  if (capacity < kHugePage)
    std::free(data);
  else
    ::munmap(data, capacity);
}

ReadResult ReadWholeFileLarge(const std::wstring& path, TLargeBuffer& bytes) {
  bytes.Resize(0);
  struct stat st;
  int fd = -1;
  const ReadResult opened = OpenRegularForRead(NativePath(path), st, fd);
  if (opened != ReadResult::kOk) return opened;
  // One byte more than the file has, so the read that finds its end needs
  // no more room unless the file grew meanwhile.
  bytes.Resize(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 1);
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) bytes.Resize(2 * done);
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      bytes.Resize(0);
      return ReadResult::kUnreadable;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.Resize(done);
  return ReadResult::kOk;
}

}  // namespace zv
