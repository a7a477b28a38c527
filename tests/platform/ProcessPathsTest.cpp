/*
 * Checks text rules for the paths of processes: turning device paths into drive or network paths,
 * comparing two paths, and taking the file name from one. No process or real drive is needed,
 * because the conversion asks a callback which device a letter stands for, and the tests supply
 * their own.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/ProcessPaths.h"

namespace zv {
namespace {

// C: is volume 1 and D: volume 10, so C:'s device is a prefix of D:'s; F:
// and G: share a device, as subst drives can.
std::optional<std::wstring> FakeDrives(wchar_t drive) {
  static const std::map<wchar_t, std::wstring> devices = {
      {L'C', L"\\Device\\HarddiskVolume1"}, {L'D', L"\\Device\\HarddiskVolume10"}, {L'E', L"\\Device\\CdRom0"},
      {L'F', L"\\Device\\HarddiskVolume3"}, {L'G', L"\\Device\\HarddiskVolume3"},
  };
  const auto it = devices.find(drive);
  if (it == devices.end()) return std::nullopt;
  return it->second;
}

TEST(ProcessPathsTest, DevicePathsBecomeDriveOrNetworkPaths) {
  // A device has to match up to a separator or the end: HarddiskVolume10 is not C: followed by
  // "0", and HarddiskVolume100 is neither volume 1 nor volume 10. F: is chosen over G: because it
  // is asked first. What fits no drive gives an empty text.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"\\Device\\HarddiskVolume1\\Windows\\notepad.exe", L"C:\\Windows\\notepad.exe"},
      {L"\\Device\\HarddiskVolume10\\Tools\\x.exe", L"D:\\Tools\\x.exe"},
      {L"\\Device\\HarddiskVolume3\\a.exe", L"F:\\a.exe"},
      {L"\\Device\\CdRom0\\setup.exe", L"E:\\setup.exe"},
      {L"\\Device\\Mup\\server\\share\\tool.exe", L"\\\\server\\share\\tool.exe"},
      {L"\\Device\\Mupper\\server\\x.exe", L""},
      {L"\\Device\\HarddiskVolume7\\x.exe", L""},
      {L"\\Device\\HarddiskVolume100\\x.exe", L""},
      {L"\\Device\\HarddiskVolume1", L"C:\\"},
      {L"", L""},
  };
  for (const auto& [device, dos] : cases) EXPECT_EQ(DevicePathToDosPath(device, FakeDrives), dos) << device;
}

TEST(ProcessPathsTest, DrivesAreAskedFromAToZ) {
  std::wstring asked;
  // Giving no device for each letter keeps the search from ending early, so the whole order shows.
  DevicePathToDosPath(L"\\Device\\Nothing\\x.exe", [&](wchar_t drive) -> std::optional<std::wstring> {
    asked += drive;
    return std::nullopt;
  });
  EXPECT_EQ(asked, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST(ProcessPathsTest, PathsMatchIgnoringTheCaseOfAToZOnly) {
  EXPECT_TRUE(SameProcessPath(L"C:\\TOOLS\\Tool.EXE", L"c:\\tools\\tool.exe"));
  // Wider case folding would take these different names for one and the same program.
  EXPECT_FALSE(SameProcessPath(L"C:\\\u00C4rger.exe", L"C:\\\u00E4rger.exe"));
  EXPECT_FALSE(SameProcessPath(L"C:\\\u0130.exe", L"C:\\i.exe"));
  EXPECT_FALSE(SameProcessPath(L"C:\\a.exe", L"C:\\a.exe "));
  EXPECT_TRUE(SameProcessPath(L"", L""));
}

TEST(ProcessPathsTest, FileNameIsTheTextAfterTheLastSeparatorOrColon) {
  EXPECT_EQ(ProcessFileName(L"C:\\Windows\\notepad.exe"), L"notepad.exe");
  // A path relative to a drive's current folder has no separator, so the colon must end the folder
  // part.
  EXPECT_EQ(ProcessFileName(L"C:notepad.exe"), L"notepad.exe");
  EXPECT_EQ(ProcessFileName(L"/usr/bin/tool"), L"tool");
  EXPECT_EQ(ProcessFileName(L"tool.exe"), L"tool.exe");
}

}  // namespace
}  // namespace zv
