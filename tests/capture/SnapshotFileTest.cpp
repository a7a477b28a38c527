// The snapshot file gives back exactly the state it was written from, names
// and data that look like its own syntax included.

#include <gtest/gtest.h>

#include "capture/SnapshotFile.h"
#include "platform/RegFileFormat.h"
#include "foundation/PathUtils.h"

namespace zv {
namespace {

bool operator==(const Watch& a, const Watch& b) {
  return a.kind == b.kind && a.path == b.path && a.exists == b.exists && a.file == b.file && a.files == b.files &&
         a.folders == b.folders && a.keys == b.keys;
}

Watch Make(WatchKind kind, std::wstring path, bool exists) {
  Watch watch;
  watch.kind = kind;
  watch.path = std::move(path);
  watch.exists = exists;
  return watch;
}

TEST(SnapshotFile, GivesBackWhatItWasWrittenFrom) {
  const std::wstring sep(1, kSep);
  Watch ini = Make(WatchKind::kIni, sep + L"home" + sep + L"a=b|c.ini", true);
  ini.file = {12, -5, L"0123456789abcdef"};
  Watch folder = Make(WatchKind::kFolder, sep + L"data" + sep, true);
  folder.files[L"x|y=z.txt"] = {3, 7, L"00000000000000ff"};
  folder.files[L"sub" + sep + L"[a].txt"] = {0, 0, ContentHash("")};
  folder.folders = {L"sub", L"empty"};
  Watch key = Make(WatchKind::kRegistry, L"HKEY_CURRENT_USER\\Software\\Vendor [x]", true);
  key.keys[L""][L""] = StringValue(L"default");
  key.keys[L""][L"say \"hi\" \\ a=b"] = StringValue(L"line\nbreak \"quoted\"");
  key.keys[L""][L"Key=Sub"] = DwordValue(5);
  key.keys[L"Sub\\Empty"];
  key.keys[L"Sub"][L"Bytes"] = {kRegBinary, std::string("\0\x01\xff", 3)};
  key.keys[L"Sub"][L"Odd"] = {kRegDword, std::string("\x01\x02", 2)};
  key.keys[L"Sub"][L"None"] = {kRegNone, ""};
  const Snapshot written{
      L"2026-12-15 14:50 UTC",
      {ini, Make(WatchKind::kIni, L"missing.ini", false), folder, Make(WatchKind::kFolder, sep + L"gone" + sep, false),
       key, Make(WatchKind::kRegistry, L"HKCU\\Software\\Gone", false)}};

  const std::optional<Snapshot> read = ParseSnapshot(FormatSnapshot(written));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->created, written.created);
  ASSERT_EQ(read->watches.size(), written.watches.size());
  for (size_t i = 0; i < written.watches.size(); ++i) EXPECT_TRUE(read->watches[i] == written.watches[i]) << i;
}

TEST(SnapshotFile, OtherFilesAreNoSnapshot) {
  EXPECT_FALSE(ParseSnapshot(""));
  EXPECT_FALSE(ParseSnapshot("[View]\r\nTheme=Dark\r\n"));
}

TEST(SnapshotFile, ValueLinesAreSingleLines) {
  const RegistryValue big{kRegBinary, std::string(100, '\x7f')};
  const std::wstring line = RegValueLine(L"Big", big);
  EXPECT_EQ(line.find_first_of(L"\r\n\\"), std::wstring::npos) << line;
  std::wstring name;
  RegistryValue value;
  ASSERT_TRUE(ParseRegValueLine(line, name, value));
  EXPECT_EQ(name, L"Big");
  EXPECT_EQ(value, big);
  EXPECT_FALSE(ParseRegValueLine(L"Key=Sub", name, value));
  EXPECT_FALSE(ParseRegValueLine(L"\"A\"=dword:xyz", name, value));
}

}  // namespace
}  // namespace zv
