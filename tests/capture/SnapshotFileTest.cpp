// The snapshot file gives back exactly the state it was written from, names
// and data that look like its own syntax included.

#include <gtest/gtest.h>

#include "capture/SnapshotFile.h"
#include "platform/regstore/RegFileFormat.h"
#include "foundation/PathUtils.h"

namespace zv {
namespace {

// Compares field by field, and the tests here see a lost value only through it: a field added to
// Watch has to be added here too, or its loss would go unnoticed.
bool operator==(const Watch& a, const Watch& b) {
  return a.kind == b.kind && a.path == b.path && a.exists == b.exists && a.file == b.file && a.files == b.files &&
         a.folders == b.folders && a.skipped == b.skipped && a.keys == b.keys;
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
  // The negative number checks that the sign survives being written and read.
  ini.file = {12, -5, L"0123456789abcdef"};
  Watch folder = Make(WatchKind::kFolder, sep + L"data" + sep, true);
  // The name holds "|" and "=", the signs that part the fields of a File line.
  folder.files[L"x|y=z.txt"] = {3, 7, L"00000000000000ff"};
  folder.files[L"sub" + sep + L"[a].txt"] = {0, 0, TextHash("")};
  folder.folders = {L"sub", L"empty"};
  Watch key = Make(WatchKind::kRegistry, L"HKEY_CURRENT_USER\\Software\\Vendor [x]", true);
  // The empty key name is the watched key itself, and the empty value name is its default value.
  key.keys[L""][L""] = StringValue(L"default");
  key.keys[L""][L"say \"hi\" \\ a=b"] = StringValue(L"line\nbreak \"quoted\"");
  // Written without quotes, this value name would look like the line that starts the key Sub.
  key.keys[L""][L"Key=Sub"] = DwordValue(5);
  // A key without values must come back too, though no value line speaks for it.
  key.keys[L"Sub\\Empty"];
  // The length is given because the data starts with a zero byte; without it the string would end
  // there and be empty.
  key.keys[L"Sub"][L"Bytes"] = {kRegBinary, std::string("\0\x01\xff", 3)};
  // A DWORD normally has four bytes. This one has two, and has to come back with its type and its
  // odd size unchanged.
  key.keys[L"Sub"][L"Odd"] = {kRegDword, std::string("\x01\x02", 2)};
  key.keys[L"Sub"][L"None"] = {kRegNone, ""};
  const Snapshot written{
      L"2026-12-15 14:50 UTC",
      {ini, Make(WatchKind::kIni, L"missing.ini", false), folder, Make(WatchKind::kFolder, sep + L"gone" + sep, false),
       key, Make(WatchKind::kRegistry, L"HKCU\\Software\\Gone", false)}};

  const std::optional<Snapshot> read = ParseSnapshot(FormatSnapshot(written));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->created, written.created);
  // The sizes must match before the loop indexes both lists.
  ASSERT_EQ(read->watches.size(), written.watches.size());
  for (size_t i = 0; i < written.watches.size(); ++i) EXPECT_TRUE(read->watches[i] == written.watches[i]) << i;
}

// Names holding line breaks, blanks at either end or the file's own signs
// stay on their lines and come back as they were.
TEST(SnapshotFile, NamesWithLineBreaksComeBack) {
  const std::wstring sep(1, kSep);
  // "50%41" shows why the escape sign must itself be escaped: written as it stands, it would be
  // read back as "50A". The names with a blank or a tab at the end are lost if a reader trims its
  // lines.
  const std::wstring names[] = {L"a\nb.txt", L"c\r", L" lead", L"trail ", L"50%41", L"x|y", L"tab\t", L"\x7f"
#ifndef _WIN32
                                , L"back\\slash"
#endif
  };
  Watch folder = Make(WatchKind::kFolder, sep + L"data" + sep + L"line\nbreak " + sep, true);
  Watch ini = Make(WatchKind::kIni, sep + L"home" + sep + L" settings.ini\r\n", true);
  ini.file = {1, 2, TextHash("x")};
  Watch key = Make(WatchKind::kRegistry, L"HKEY_CURRENT_USER\\Software\\a\nb", true);
  // Each name goes through every kind of entry: file, folder, skipped link and registry key.
  for (const std::wstring& name : names) {
    folder.files[L"sub" + sep + name] = {3, 4, TextHash("y")};
    folder.folders.insert(name);
    // The suffix moves the name's last character into the middle, so a blank is tested there as
    // well as at the end.
    folder.skipped.insert(L"sub" + sep + name + L"-link");
    key.keys[L"Sub\\" + name];
  }
  const Snapshot written{L"2026-12-15 14:50 UTC", {folder, ini, key}};
  const std::string text = FormatSnapshot(written);
  const std::optional<Snapshot> read = ParseSnapshot(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->watches.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(read->watches[i] == written.watches[i]) << i << "\n" << text;
}

// Files written before names were escaped hold them as they are.
TEST(SnapshotFile, ReadsFilesWithoutAVersion) {
  const std::string sep(1, static_cast<char>(kSep));
  // There is no Version line, so "%25" and "%20" stay as they are. The name itself holds a "|":
  // the last three fields are the size, the second number and the hash, and what stands before
  // them is the name 100%25|x.txt.
  const std::string text = "[Snapshot]\r\nCreated=x\r\n[Folder]\r\nPath=" + sep + "d" + sep +
                           "\r\nExists=1\r\nFile=100%25|x.txt|3|7|00000000000000ff\r\nFolder=a%20\r\n";
  const std::optional<Snapshot> read = ParseSnapshot(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->watches.size(), 1u);
  EXPECT_TRUE(read->watches[0].files.contains(L"100%25|x.txt"));
  EXPECT_EQ(read->watches[0].folders, std::set<std::wstring>{L"a%20"});
  // A version the reader does not know is refused as a whole, not read as far as it goes.
  EXPECT_FALSE(ParseSnapshot("[Snapshot]\r\nVersion=3\r\n"));
}

#ifndef _WIN32
// A "\\" left as it stands in a file path is a separator, as the Linux file
// layer reads it; only an escaped one is part of a name.
TEST(SnapshotFile, AnUnescapedBackslashIsASeparator) {
  // "..\out" becomes "../out", so its dot-dot part shows as a part of the path and cannot pass for
  // an odd file name. "a%5Cb" is unescaped to a single name holding a backslash.
  const std::optional<Snapshot> read = ParseSnapshot(
      "[Snapshot]\r\nVersion=2\r\n[Folder]\r\nPath=/d/\r\nFile=..\\out|1|2|00000000000000ff\r\n"
      "File=a%5Cb|1|2|00000000000000ff\r\n");
  ASSERT_TRUE(read);
  std::vector<std::wstring> names;
  for (const auto& [name, state] : read->watches.at(0).files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"../out", L"a\\b"}));
}
#endif

TEST(SnapshotFile, OtherFilesAreNoSnapshot) {
  // Neither text has a [Snapshot] section, and no snapshot is given back, not even an empty one.
  EXPECT_FALSE(ParseSnapshot(""));
  EXPECT_FALSE(ParseSnapshot("[View]\r\nTheme=Dark\r\n"));
}

TEST(SnapshotFile, ValueLinesAreSingleLines) {
  // Registry files usually break long binary data over several lines with a backslash at the end.
  // A hundred bytes are enough to show that this does not happen here.
  const RegistryValue big{kRegBinary, std::string(100, '\x7f')};
  const std::wstring line = RegValueLine(L"Big", big);
  EXPECT_EQ(line.find_first_of(L"\r\n\\"), std::wstring::npos) << line;
  std::wstring name;
  RegistryValue value;
  ASSERT_TRUE(ParseRegValueLine(line, name, value));
  EXPECT_EQ(name, L"Big");
  EXPECT_EQ(value, big);
  // A value name must stand in quotes, which keeps key lines and value lines apart.
  EXPECT_FALSE(ParseRegValueLine(L"Key=Sub", name, value));
  // "xyz" holds no hexadecimal digits, so the line is refused and not read as zero.
  EXPECT_FALSE(ParseRegValueLine(L"\"A\"=dword:xyz", name, value));
}

}  // namespace
}  // namespace zv
