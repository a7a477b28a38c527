#pragma once
// The size a picture file states in its header, read before any decoder
// sees the file: a few kilobytes of a file can declare a picture of
// gigabytes, which a preview must refuse rather than decode.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zv {

struct TPictureSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const TPictureSize&) const = default;
};

// How much of a file's start PictureSizeOf needs at most: a JPEG may carry
// metadata before the frame header that gives its size.
inline constexpr size_t kPictureHeadBytes = 1 << 20;

// The size stated by a PNG (IHDR), BMP (any header version; a top-down
// picture's negative height counts as its size), JPEG (the first frame
// header) or GIF (the screen descriptor) whose first bytes are `head`.
// None for any other content or a header cut short.
std::optional<TPictureSize> PictureSizeOf(std::string_view head);

// The most pixels a preview picture may have: 64 megapixels, 8192 x 8192,
// 256 MB once decoded. A preview is a few screens at most.
inline constexpr uint64_t kPicturePixelLimit = uint64_t{64} << 20;

// Whether a picture with this head may be decoded for the preview: its size
// is known, not empty, and within kPicturePixelLimit.
bool PictureFitsPreview(std::string_view head);

}  // namespace zv
