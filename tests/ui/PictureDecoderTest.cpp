// Pictures written by the system's own encoders, read back by the decoder.

#include <gtest/gtest.h>
#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "ui/PictureDecoder.h"

namespace zv {
namespace {

using win::ComPtr;

constexpr UINT kWidth = 37, kHeight = 23;

// A kWidth x kHeight picture, pure red, in the given container format.
bool WritePicture(const std::wstring& path, const GUID& container) {
  win::ComApartment com;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  std::vector<BYTE> pixels(size_t{kWidth} * 3 * kHeight);
  for (size_t i = 0; i < pixels.size(); i += 3) pixels[i + 2] = 0xFF;
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(factory.put()))) &&
         SUCCEEDED(factory->CreateStream(stream.put())) &&
         SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
         SUCCEEDED(factory->CreateEncoder(container, nullptr, encoder.put())) &&
         SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
         SUCCEEDED(encoder->CreateNewFrame(frame.put(), options.put())) &&
         SUCCEEDED(frame->Initialize(options.get())) && SUCCEEDED(frame->SetSize(kWidth, kHeight)) &&
         SUCCEEDED(frame->SetPixelFormat(&format)) && format == GUID_WICPixelFormat24bppBGR &&
         SUCCEEDED(frame->WritePixels(kHeight, kWidth * 3, static_cast<UINT>(pixels.size()), pixels.data())) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

// The colour of the picture's top-left pixel, as 0x00RRGGBB.
uint32_t TopLeftPixel(const DecodedPicture& picture) {
  DIBSECTION dib{};
  if (GetObjectW(picture.bitmap.get(), sizeof(dib), &dib) != sizeof(dib)) return 0xFFFFFFFF;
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
    ASSERT_TRUE(WritePicture(dir.Path(c.name), c.container));
    const DecodedPicture picture = DecodePictureFile(dir.Path(c.name));
    ASSERT_TRUE(picture.bitmap);
    EXPECT_EQ(picture.size.cx, LONG{kWidth});
    EXPECT_EQ(picture.size.cy, LONG{kHeight});
    // JPEG is lossy: red stays mostly red.
    const uint32_t pixel = TopLeftPixel(picture);
    EXPECT_GE(pixel >> 16, 0xF0u);
    EXPECT_LE((pixel >> 8) & 0xFF, 0x10u);
    EXPECT_LE(pixel & 0xFF, 0x10u);
  }
}

TEST(PictureDecoderTest, UnreadableFilesGiveNoBitmap) {
  test::TempDir dir;
  dir.WriteText(L"broken.png", L"not a picture at all");
  dir.WriteBytes(L"cut.png", std::string("\x89PNG\r\n\x1a\n", 8));
  dir.WriteText(L"empty.bmp", L"");
  for (const wchar_t* name : {L"broken.png", L"cut.png", L"empty.bmp", L"missing.png"}) {
    const DecodedPicture picture = DecodePictureFile(dir.Path(name));
    EXPECT_FALSE(picture.bitmap) << std::string(name, name + wcslen(name));
    EXPECT_EQ(picture.size.cx, 0);
  }
}

}  // namespace
}  // namespace zv
