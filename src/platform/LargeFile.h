#pragma once
// Whole files in memory of their own. On Linux a buffer of megabytes is
// mapped apart and asks for huge pages, so that reading a large file costs a
// few page faults rather than one for every 4 KiB (each of which is dear on
// a virtual machine); smaller ones come from the heap.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace zv {

class TLargeBuffer {
 public:
  TLargeBuffer() = default;
  TLargeBuffer(TLargeBuffer&& other) noexcept;
  TLargeBuffer& operator=(TLargeBuffer&& other) noexcept;
  TLargeBuffer(const TLargeBuffer&) = delete;
  TLargeBuffer& operator=(const TLargeBuffer&) = delete;
  ~TLargeBuffer();

  char* data() { return data_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view View() const { return {data_, size_}; }

  // Keeps the first min(size(), n) bytes; the bytes added are undefined.
  // Throws std::bad_alloc when no memory is left, as a string would.
  void Resize(size_t n);
  void Append(std::string_view bytes);

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// ReadWholeFile into a large buffer: kMissing when no file is there (or a
// folder is), kUnreadable when it exists but cannot be opened or read;
// `bytes` is then empty.
ReadResult ReadWholeFileLarge(const std::wstring& path, TLargeBuffer& bytes);

// The memory of a buffer, for the implementations: at least `size` bytes
// (the number given in `capacity`), or nullptr; and its release.
char* AllocateLarge(size_t size, size_t& capacity);
void FreeLarge(char* data, size_t capacity);

}  // namespace zv
