/*
 * Reads width and height out of the first bytes of a PNG, BMP, JPEG or GIF without decoding it.
 * PictureSizeOf picks a reader by the leading signature, and each reader checks the length before
 * it reads, because the byte helpers index without a bounds check. PictureFitsPreview weighs the
 * result against the pixel limit and treats an unknown size as a refusal.
 */
#include "preview/PictureSize.h"

#include <cstdlib>

namespace zv {
namespace {

uint32_t Byte(std::string_view s, size_t at) { return static_cast<unsigned char>(s[at]); }
uint32_t BigEndian16(std::string_view s, size_t at) { return Byte(s, at) << 8 | Byte(s, at + 1); }
uint32_t LittleEndian16(std::string_view s, size_t at) { return Byte(s, at + 1) << 8 | Byte(s, at); }
uint32_t BigEndian32(std::string_view s, size_t at) { return BigEndian16(s, at) << 16 | BigEndian16(s, at + 2); }
uint32_t LittleEndian32(std::string_view s, size_t at) {
  return LittleEndian16(s, at + 2) << 16 | LittleEndian16(s, at);
}

std::optional<TPictureSize> PngSize(std::string_view head) {
  // Signature, then the IHDR chunk: length, type, width, height.
  if (head.size() < 24 || head.substr(12, 4) != "IHDR") return std::nullopt;
  return TPictureSize{BigEndian32(head, 16), BigEndian32(head, 20)};
}

// After the file header: the info header's size, then width and height,
// 16-bit in the oldest version and signed 32-bit in every later one.
std::optional<TPictureSize> BmpSize(std::string_view head) {
  if (head.size() < 26) return std::nullopt;
  if (LittleEndian32(head, 14) == 12) return TPictureSize{LittleEndian16(head, 18), LittleEndian16(head, 20)};
  const auto height = static_cast<int32_t>(LittleEndian32(head, 22));
  // The height is widened to 64 bits first, as -2147483648 has no positive 32-bit counterpart; a
  // stored -600 gives 600.
  return TPictureSize{LittleEndian32(head, 18), static_cast<uint32_t>(std::llabs(int64_t{height}))};
}

// Frame headers SOF0..SOF15, but for the markers of that range that are none.
bool IsFrameHeader(uint32_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<TPictureSize> JpegSize(std::string_view head) {
  size_t at = 2;
  while (at + 4 <= head.size()) {
    if (Byte(head, at) != 0xFF) return std::nullopt;
    const uint32_t marker = Byte(head, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (IsFrameHeader(marker)) {
      if (at + 9 > head.size()) return std::nullopt;
      return TPictureSize{BigEndian16(head, at + 7), BigEndian16(head, at + 5)};
    }
    // The segment length counts its own two bytes but not the two of the marker: a length of 16 at
    // offset 2 puts the next marker at 20.
    at += 2 + BigEndian16(head, at + 2);
  }
  return std::nullopt;
}

std::optional<TPictureSize> GifSize(std::string_view head) {
  if (head.size() < 10) return std::nullopt;
  return TPictureSize{LittleEndian16(head, 6), LittleEndian16(head, 8)};
}

}  // namespace

std::optional<TPictureSize> PictureSizeOf(std::string_view head) {
  if (head.starts_with("\x89PNG\r\n\x1a\n")) return PngSize(head);
  if (head.starts_with("BM")) return BmpSize(head);
  if (head.starts_with("\xFF\xD8")) return JpegSize(head);
  if (head.starts_with("GIF87a") || head.starts_with("GIF89a")) return GifSize(head);
  return std::nullopt;
}

bool PictureFitsPreview(std::string_view head) {
  const std::optional<TPictureSize> size = PictureSizeOf(head);
  if (!size || size->width == 0 || size->height == 0) return false;
  // The product of two 32-bit numbers fits in 64 bits. In 32 bits 65536 x 65536 would wrap to 0
  // and pass the limit.
  return uint64_t{size->width} * size->height <= kPicturePixelLimit;
}

}  // namespace zv
