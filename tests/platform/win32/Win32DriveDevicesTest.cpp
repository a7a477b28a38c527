#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "platform/Clock.h"
#include "platform/ProcessPaths.h"
#include "platform/win32/Win32DriveDevices.h"

namespace zv {
namespace {

std::wstring OwnImageAsDosPath() {
  wchar_t image[MAX_PATH];
  const DWORD length = GetProcessImageFileNameW(GetCurrentProcess(), image, MAX_PATH);
  return DevicePathToDosPath(std::wstring_view(image, length), DeviceOfDrive);
}

// The image file name is the kernel's device path of this very program; with
// the system's drive devices it must turn back into the module's path. Wine
// publishes its drive devices a moment after it starts, so a first miss is
// given a few seconds.
TEST(Win32DriveDevicesTest, OwnImagePathMapsBackToTheModulePath) {
  wchar_t module[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  ASSERT_GT(length, 0u);
  std::wstring dos = OwnImageAsDosPath();
  for (int attempt = 0; attempt < 100 && !SameProcessPath(dos, std::wstring(module, length)); ++attempt) {
    SystemClock().Sleep(50);
    dos = OwnImageAsDosPath();
  }
  EXPECT_TRUE(SameProcessPath(dos, std::wstring(module, length))) << dos;
}

TEST(Win32DriveDevicesTest, AMissingDriveHasNoDevice) {
  for (wchar_t drive = L'A'; drive <= L'Z'; ++drive) {
    const wchar_t root[] = {drive, L':', L'\\', L'\0'};
    if (GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR) {
      EXPECT_FALSE(DeviceOfDrive(drive).has_value()) << std::wstring(1, drive);
      return;
    }
  }
}

}  // namespace
}  // namespace zv
