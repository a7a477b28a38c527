// Pictures written by the system's own encoders, read back by the decoder.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "support/TempDir.h"
#include "ui/PictureDecoder.h"
#include "ui/PictureFiles.h"

namespace zv {
namespace {

// The colour of the picture's top-left pixel, as 0x00RRGGBB.
uint32_t TopLeftPixel(const DecodedPicture& picture) {
  // Only a DIB section fills the whole structure; another bitmap or a null handle gives a smaller
  // count. The error value cannot be mistaken for a pixel, whose top byte is masked to zero.
  DIBSECTION dib{};
  if (GetObjectW(picture.bitmap.get(), sizeof(dib), &dib) != sizeof(dib)) return 0xFFFFFFFF;
  // The first four bytes are the top-left pixel only in a 32-bit bitmap stored top row first.
  return *static_cast<const uint32_t*>(dib.dsBm.bmBits) & 0x00FFFFFF;
}

TEST(PictureDecoderTest, DecodesEveryPreviewFormatAtItsOwnSize) {
  struct Case {
    const wchar_t* name;
    GUID container;
  };
  const Case cases[] = {
      {L"shot.png", GUID_ContainerFormatPng},
      {L"SHOT.BMP", GUID_ContainerFormatBmp},
      {L"shot.Jpg", GUID_ContainerFormatJpeg},
      {L"shot.jpeg", GUID_ContainerFormatJpeg},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
    ASSERT_TRUE(test::WritePicture(dir.Path(c.name), c.container));
    const DecodedPicture picture = DecodePictureFile(dir.Path(c.name));
    ASSERT_TRUE(picture.bitmap);
    EXPECT_EQ(picture.size.cx, LONG{test::kPictureWidth});
    EXPECT_EQ(picture.size.cy, LONG{test::kPictureHeight});
    // JPEG is lossy: red stays mostly red.
    const uint32_t pixel = TopLeftPixel(picture);
    // The error value 0xFFFFFFFF would pass this check but fails the next two, so an unreadable
    // bitmap cannot pass as red.
    EXPECT_GE(pixel >> 16, 0xF0u);
    EXPECT_LE((pixel >> 8) & 0xFF, 0x10u);
    EXPECT_LE(pixel & 0xFF, 0x10u);
  }
}

TEST(PictureDecoderTest, UnreadableFilesGiveNoBitmap) {
  test::TempDir dir;
  dir.WriteText(L"broken.png", L"not a picture at all");
  // The eight-byte PNG signature and nothing after it: recognised as PNG, yet with no picture to
  // decode.
  dir.WriteBytes(L"cut.png", std::string("\x89PNG\r\n\x1a\n", 8));
  dir.WriteText(L"empty.bmp", L"");
  // missing.png is never written, which covers a file that cannot be opened.
  for (const wchar_t* name : {L"broken.png", L"cut.png", L"empty.bmp", L"missing.png"}) {
    const DecodedPicture picture = DecodePictureFile(dir.Path(name));
    EXPECT_FALSE(picture.bitmap) << std::string(name, name + wcslen(name));
    EXPECT_EQ(picture.size.cx, 0);
  }
}

}  // namespace
}  // namespace zv
