#pragma once
// Picture files decoded by the Windows Imaging Component into bitmaps the
// window code can paint.

#include <windows.h>

#include <string>

#include "platform/win32/OwnedHandles.h"

namespace zv {

// A 32-bit top-down DIB section with premultiplied alpha (paint it with
// GdiAlphaBlend and AC_SRC_ALPHA), and its size in pixels.
struct DecodedPicture {
  win::OwnedBitmap bitmap;
  SIZE size{0, 0};
};

// The first frame of a PNG, BMP, JPEG or GIF file. No bitmap when the file
// cannot be read or decoded, or when its header states more pixels than a
// preview takes (PictureFitsPreview). Initialises COM for the call when the
// thread has not.
DecodedPicture DecodePictureFile(const std::wstring& path);

}  // namespace zv
