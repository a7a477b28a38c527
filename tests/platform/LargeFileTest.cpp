#include <gtest/gtest.h>

#include <string>

#include "platform/LargeFile.h"
#include "support/TempDir.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

using test::TempDir;

// Bytes that differ from one place to the next, so a piece out of place shows.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
  return bytes;
}

// Sizes around the point where buffers get memory of their own.
TEST(LargeFile, ReadsFilesOfEverySizeWhole) {
  TempDir dir;
  for (const size_t size : {size_t{0}, size_t{3}, (size_t{2} << 20) - 1, size_t{2} << 20, (size_t{5} << 20) + 7}) {
    const std::string bytes = Pattern(size);
    dir.WriteBytes(L"f.bin", bytes);
    TLargeBuffer read;
    read.Append("stale");
    ASSERT_EQ(ReadWholeFileLarge(dir.Path(L"f.bin"), read), ReadResult::kOk) << size;
    EXPECT_TRUE(read.View() == bytes) << size;
  }
}

TEST(LargeFile, MissingFolderAndUnreadableFilesGiveNoBytes) {
  TempDir dir;
  dir.MakeFolder(L"sub");
  test::UnreadableFile locked(dir.Path(L"locked.bin"));
  struct Case {
    const wchar_t* name;
    ReadResult result;
  } cases[] = {{L"none", ReadResult::kMissing}, {L"sub", ReadResult::kMissing}, {L"locked.bin", ReadResult::kUnreadable}};
  for (const Case& c : cases) {
    TLargeBuffer read;
    read.Append("stale");
    EXPECT_EQ(ReadWholeFileLarge(dir.Path(c.name), read), c.result);
    EXPECT_TRUE(read.empty());
  }
  EXPECT_TRUE(locked.Untouched());
}

// Growing from heap memory to memory of its own and back keeps the bytes.
TEST(LargeFile, BufferKeepsItsBytesThroughGrowthAndMoves) {
  const std::string bytes = Pattern((size_t{3} << 20) + 5);
  TLargeBuffer buffer;
  for (size_t at = 0; at < bytes.size(); at += 65537) buffer.Append(std::string_view(bytes).substr(at, 65537));
  EXPECT_TRUE(buffer.View() == bytes);
  TLargeBuffer moved(std::move(buffer));
  EXPECT_TRUE(buffer.empty());
  moved.Resize(10);
  EXPECT_TRUE(moved.View() == std::string_view(bytes).substr(0, 10));
  buffer = std::move(moved);
  buffer.Resize(bytes.size());
  EXPECT_TRUE(buffer.View().substr(0, 10) == std::string_view(bytes).substr(0, 10));
}

}  // namespace
}  // namespace zv
