#include "ui/PictureDecoder.h"

#include <wincodec.h>

#include <cstdint>
#include <limits>
#include <string>

#include "preview/PictureSize.h"

namespace zv {
namespace {

using win::ComPtr;

// The first bytes of the file, as many as its header may need.
std::string ReadHead(const std::wstring& path) {
  const win::OwnedFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  std::string head(kPictureHeadBytes, '\0');
  DWORD read = 0;
  if (!ReadFile(file.get(), head.data(), static_cast<DWORD>(head.size()), &read, nullptr)) return {};
  head.resize(read);
  return head;
}

ComPtr<IWICBitmapSource> ReadFirstFrame(const std::wstring& path) {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICBitmapSource> converted;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.put()))) ||
      FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) ||
      FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.get(), converted.put()))) {
    return {};
  }
  return converted;
}

// A top-down 32-bit DIB section of the given size; `bits` receives its pixels.
win::OwnedBitmap NewDibSection(UINT width, UINT height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return win::OwnedBitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

}  // namespace

DecodedPicture DecodePictureFile(const std::wstring& path) {
  // A decoder may read the whole picture as soon as it opens the file, so a
  // size that does not fit is refused before any decoder sees it.
  if (!PictureFitsPreview(ReadHead(path))) return {};
  win::ComApartment com;
  ComPtr<IWICBitmapSource> source = ReadFirstFrame(path);
  UINT width = 0, height = 0;
  if (!source || FAILED(source->GetSize(&width, &height)) || width == 0 || height == 0) return {};
  const uint64_t stride = uint64_t{width} * 4;
  if (stride * height > std::numeric_limits<UINT>::max()) return {};

  void* bits = nullptr;
  DecodedPicture picture;
  picture.bitmap = NewDibSection(width, height, &bits);
  if (!picture.bitmap ||
      FAILED(source->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(stride * height),
                                static_cast<BYTE*>(bits)))) {
    return {};
  }
  picture.size = {static_cast<LONG>(width), static_cast<LONG>(height)};
  return picture;
}

}  // namespace zv
