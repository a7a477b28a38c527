#pragma once
// Picture files for window tests, written by the system's own encoders.

#include <windows.h>
#include <wincodec.h>

#include <string>
#include <vector>

#include "platform/win32/OwnedHandles.h"

namespace zv::test {

inline constexpr UINT kPictureWidth = 37, kPictureHeight = 23;

// A picture of `width` x `height` pixels of `format` in the given container
// format (GUID_ContainerFormatPng, ...Bmp, ...Jpeg).
inline bool EncodePicture(const std::wstring& path, const GUID& container, UINT width, UINT height,
                          WICPixelFormatGUID format, UINT stride, std::vector<BYTE>& pixels) {
  using win::ComPtr;
  win::ComApartment com;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  const WICPixelFormatGUID wanted = format;
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(factory.put()))) &&
         SUCCEEDED(factory->CreateStream(stream.put())) &&
         SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
         SUCCEEDED(factory->CreateEncoder(container, nullptr, encoder.put())) &&
         SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
         SUCCEEDED(encoder->CreateNewFrame(frame.put(), options.put())) &&
         SUCCEEDED(frame->Initialize(options.get())) && SUCCEEDED(frame->SetSize(width, height)) &&
         SUCCEEDED(frame->SetPixelFormat(&format)) && format == wanted &&
         SUCCEEDED(frame->WritePixels(height, stride, static_cast<UINT>(pixels.size()), pixels.data())) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

// A kPictureWidth x kPictureHeight picture, pure red.
inline bool WritePicture(const std::wstring& path, const GUID& container) {
  const UINT stride = kPictureWidth * 3;
  std::vector<BYTE> pixels(size_t{stride} * kPictureHeight);
  for (size_t i = 0; i < pixels.size(); i += 3) pixels[i + 2] = 0xFF;
  return EncodePicture(path, container, kPictureWidth, kPictureHeight, GUID_WICPixelFormat24bppBGR, stride, pixels);
}

// A black PNG of any size; large ones stay small files.
inline bool WriteBlackPng(const std::wstring& path, UINT width, UINT height) {
  std::vector<BYTE> pixels(size_t{width} * height);
  return EncodePicture(path, GUID_ContainerFormatPng, width, height, GUID_WICPixelFormat8bppGray, width, pixels);
}

}  // namespace zv::test
