/*
 * Owns one block from AllocateLarge and releases it with the capacity that call reported, so data_
 * and capacity_ move together. A moved-from buffer is left empty and can be used again.
 */
#include "platform/LargeFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace zv {

TLargeBuffer::TLargeBuffer(TLargeBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TLargeBuffer& TLargeBuffer::operator=(TLargeBuffer&& other) noexcept {
  if (this != &other) {
    FreeLarge(data_, capacity_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

TLargeBuffer::~TLargeBuffer() { FreeLarge(data_, capacity_); }

void TLargeBuffer::Resize(size_t n) {
  if (n > capacity_) {
    // Grown in steps, so that appends cost little in all.
    size_t capacity = 0;
    // With a capacity of 1000, n = 1001 asks for 1500 and n = 4000 asks for 4000.
    char* grown = AllocateLarge(std::max(n, capacity_ + capacity_ / 2), capacity);
    // Thrown before a member changes, so the old contents survive.
    if (!grown) throw std::bad_alloc();
    if (size_ > 0) std::memcpy(grown, data_, size_);
    FreeLarge(data_, capacity_);
    data_ = grown;
    capacity_ = capacity;
  }
  size_ = n;
}

// `bytes` must not point into this buffer, as growing frees the old block before the copy.
void TLargeBuffer::Append(std::string_view bytes) {
  const size_t start = size_;
  Resize(size_ + bytes.size());
  if (!bytes.empty()) std::memcpy(data_ + start, bytes.data(), bytes.size());
}

}  // namespace zv
