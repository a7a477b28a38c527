#pragma once
// Saves what the screen shows as a PNG in the folder named by the
// environment variable ZARVO_TEST_SCREENSHOTS, when it is set, so that a
// person can look at what a window test left on the screen.

#include <windows.h>
#include <wincodec.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/PictureFiles.h"
#include "ui/win/Window.h"

namespace zv::test {

inline void SaveScreenshot(const std::wstring& name) {
  const wchar_t* folder = _wgetenv(L"ZARVO_TEST_SCREENSHOTS");
  if (!folder || !*folder) return;
  // Let every window paint first.
  RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ui::Window::PumpPendingMessages();
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const win::OwnedBitmap bitmap(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  HGDIOBJ old = SelectObject(memory, bitmap.get());
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  const UINT stride = static_cast<UINT>(width) * 4;
  std::vector<BYTE> pixels(static_cast<const BYTE*>(bits), static_cast<const BYTE*>(bits) + size_t{stride} * height);
  EncodePicture(std::wstring(folder) + L"\\" + name + L".png", GUID_ContainerFormatPng, width, height,
                GUID_WICPixelFormat32bppBGR, stride, pixels);
}

}  // namespace zv::test
