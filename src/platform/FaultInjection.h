#pragma once
// A test hook in the platform's file writing: WriteFileAtomic asks it how far
// a write may get. Null in production; a test points it at a WriteFaults
// for as long as it wants writes to fail.

#include <cstddef>
#include <limits>

namespace zv {

struct WriteFaults {
  // Writing the data fails once this many bytes are written.
  size_t failAtByte = std::numeric_limits<size_t>::max();
  // Replacing the target with the written file fails.
  bool failReplace = false;
  // Counts every WriteFileAtomic call while the hook is set.
  int attempts = 0;
};

extern WriteFaults* g_writeFaults;

// For WriteFileAtomic: counts the call; how many of `size` bytes the write
// may put down (size: all of them); whether the replace step is to fail.
void CountWriteAttempt();
size_t BytesBeforeWriteFault(size_t size);
bool ReplaceFails();

}  // namespace zv
