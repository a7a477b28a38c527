/*
 * Builds the opening bytes of PNG, BMP, JPEG and GIF pictures by hand and checks the size read
 * from them, then whether that size is small enough for a preview. No picture is decoded, so a
 * head that claims a huge size costs the tests nothing. Content that is cut short, broken or
 * unknown must give no size, and without a size there is no preview.
 */
#include "preview/PictureSize.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zv {
namespace {

// Takes ints because a value such as 0x89 would be a narrowing error in a braced list of signed
// chars. Appending one at a time keeps zero bytes, which a C string would end at.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

const std::string kPngSignature = Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});

// A PNG head: the signature and an IHDR chunk of the given size.
std::string PngHead(uint32_t width, uint32_t height) {
  // PNG numbers are big-endian: 30000 is 0x7530, stored as 0, 0, 0x75, 0x30. The height ends at
  // byte 24, so the case cut to 23 bytes lacks just its last byte.
  return kPngSignature + Bytes({0, 0, 0, 13}) + "IHDR" +
         Bytes({int(width >> 24), int(width >> 16 & 0xFF), int(width >> 8 & 0xFF), int(width & 0xFF),
                int(height >> 24), int(height >> 16 & 0xFF), int(height >> 8 & 0xFF), int(height & 0xFF)}) +
         Bytes({8, 6, 0, 0, 0});
}

// A JPEG head: an APP0 segment, a fill byte, then a baseline frame header.
const std::string kJpegHead = Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC0, 0, 11, 8,
                                     0x01, 0x2C, 0x02, 0x58, 3});  // 600 x 300

TEST(PictureSizeTest, HeadersOfEachFormat) {
  // These 18 bytes end right before the width. BMP numbers are little-endian, and a negative
  // height marks rows stored top-down: 0xFFFFFFF0 is -16, expected as 16.
  const std::string bmpInfo = Bytes({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0});
  struct Case {
    const char* name;
    std::string head;
    std::optional<TPictureSize> expected;
  };
  const Case cases[] = {
      {"png", PngHead(30000, 30000), TPictureSize{30000, 30000}},
      {"png cut short", PngHead(3, 4).substr(0, 23), std::nullopt},
      {"png without IHDR first", kPngSignature + Bytes({0, 0, 0, 13}) + "IDAT" + std::string(13, '\0'), std::nullopt},
      {"bmp", bmpInfo + Bytes({0x20, 0, 0, 0, 0x10, 0, 0, 0}), TPictureSize{32, 16}},
      {"bmp top-down", bmpInfo + Bytes({0x20, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF}), TPictureSize{32, 16}},
      {"bmp of the oldest header",
       Bytes({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 7, 0, 5, 0, 1, 0, 24, 0}),
       TPictureSize{7, 5}},
      {"jpeg", kJpegHead, TPictureSize{600, 300}},
      {"jpeg cut before its frame header", kJpegHead.substr(0, 14), std::nullopt},
      {"jpeg with a broken segment", Bytes({0xFF, 0xD8, 0x00, 0xE0, 0, 6}), std::nullopt},
      {"gif", "GIF89a" + Bytes({0x10, 0x27, 0x10, 0x27, 0}), TPictureSize{10000, 10000}},
      {"other content", "not a picture", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureSizeOf(c.head), c.expected) << c.name;
}

TEST(PictureSizeTest, OnlyKnownSizesUpToTheLimitFitAPreview) {
  struct Case {
    std::string head;
    bool fits;
  };
  // Read as a signed 32-bit number, 0xFFFFFFFF would be -1 and the area with height 2 would be -2,
  // below any limit.
  const Case cases[] = {
      {PngHead(8192, 8192), true},      // the limit itself
      {PngHead(8192, 8193), false},     // one row more
      {PngHead(30000, 30000), false},   // a decompression bomb's claim
      {PngHead(0xFFFFFFFF, 2), false},  // no overflow on the way
      {PngHead(0, 100), false},
      {PngHead(37, 23), true},
      {"not a picture", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureFitsPreview(c.head), c.fits) << c.head.size();
}

}  // namespace
}  // namespace zv
