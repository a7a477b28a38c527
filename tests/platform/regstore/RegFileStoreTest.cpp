/*
 * Exercises a registry kept in one .reg text file: the exact text written, what is read back,
 * which files are refused, when a write happens, and the rules for keys. Most tests change keys
 * through RootKey and CreateKey, call Flush to bring the changes to the file, then compare its
 * bytes or open a second service on it. The store reads its file on first use, not when it is
 * made, so a test can still write the file after the fixture has built the store. Flush returns
 * nothing on success and the file's path on failure.
 */
#include <gtest/gtest.h>

#include "platform/HostFiles.h"
#include "wrappers/OverlayFileSystem.h"
#include "wrappers/OverlayRegistry.h"
#include "platform/regstore/RegFileStore.h"
#include "platform/regstore/RegHive.h"
#include "platform/Text.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

using test::TempDir;

constexpr uint32_t kHkcu = 0x80000001u;
constexpr uint32_t kHklm = 0x80000002u;

// Puts the UTF-16 little-endian byte order mark, FF FE, in front of the text.
std::string FileBytes(std::wstring_view text) { return "\xFF\xFE" + WideToUtf16(text); }

// Every predefined key that holds something, with everything below it.
std::wstring DumpAll(RegistryService& service) {
  std::wstring out;
  for (const RegistryRootName& root : kRegistryRoots) {
    const auto key = service.RootKey(root.key);
    // Keeps a file that was refused apart from an empty registry, which gives an empty string
    // because roots without content are left out.
    if (!key) return L"<unusable>";
    const std::wstring tree = test::DumpTree(*key);
    if (!tree.empty()) out += L"<" + std::wstring(root.longName) + L">\n" + tree;
  }
  return out;
}

// A key path `levels` deep: "k\\k\\...".
std::wstring DeepPath(size_t levels) {
  // The first level stands before the loop, so 3 gives k\k\k, and 0 would still give one level.
  std::wstring path = L"k";
  for (size_t i = 1; i < levels; ++i) path += L"\\k";
  return path;
}

// Uses the root without a null check, so the store's file must be one that can be read.
std::unique_ptr<RegistryKey> Create(RegistryService& service, uint32_t root, const std::wstring& path) {
  return service.RootKey(root)->CreateKey(path);
}

class RegFileStoreTest : public testing::Test {
 protected:
  // Members are built in this order: the path needs the folder and the store needs the path. They
  // go in reverse, so the store is gone before its folder.
  TempDir dir;
  std::wstring file = dir.Path(L"registry.reg");
  std::unique_ptr<RegistryService> store = NewRegFileRegistryService(SystemFileSystem(), file);
};

TEST_F(RegFileStoreTest, WritesTheExportFormat) {
  // The missing parents are made too, which is why the expected text has a section for each of the
  // three levels.
  const auto key = Create(*store, kHkcu, L"Software\\Zarvo Demo\\Editor");
  std::string blob;
  // Thirty bytes are enough to wrap the hex line once: 22 stay on the first line and 8 move to the
  // next.
  for (int i = 0; i < 30; ++i) blob.push_back(static_cast<char>(i));
  key->SetValue(L"Font", StringValue(L"Consolas"));
  // The value without a name is written as @, and a backslash goes before each quote and backslash
  // in the text.
  key->SetValue(L"", StringValue(L"C:\\Data\\ \"q\""));
  key->SetValue(L"Size", DwordValue(12));
  key->SetValue(L"Blob", {kRegBinary, blob});
  // The tab moves this text from quotes to hex(1), its UTF-16 bytes with the closing null:
  // 61,00,09,00,62,00,00,00.
  key->SetValue(L"Tab", StringValue(L"a\tb"));
  // A type without a keyword of its own is written as its number in hex digits, between the
  // brackets.
  key->SetValue(L"Big", {0x12345678u, "\xAB"});
  store->Flush();
  // Values appear in the order they were set, not sorted: Font comes before the unnamed value.
  EXPECT_EQ(dir.ReadBytes(L"registry.reg"),
            FileBytes(L"Windows Registry Editor Version 5.00\r\n\r\n"
                      L"[HKEY_CURRENT_USER\\Software]\r\n\r\n"
                      L"[HKEY_CURRENT_USER\\Software\\Zarvo Demo]\r\n\r\n"
                      L"[HKEY_CURRENT_USER\\Software\\Zarvo Demo\\Editor]\r\n"
                      L"\"Font\"=\"Consolas\"\r\n"
                      L"@=\"C:\\\\Data\\\\ \\\"q\\\"\"\r\n"
                      L"\"Size\"=dword:0000000c\r\n"
                      L"\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
                      L"  16,17,18,19,1a,1b,1c,1d\r\n"
                      L"\"Tab\"=hex(1):61,00,09,00,62,00,00,00\r\n"
                      L"\"Big\"=hex(12345678):ab\r\n\r\n"));
  EXPECT_EQ(ListFolder(SystemFileSystem(), dir.path()).size(), 1u);  // no temporary file left behind
}

TEST_F(RegFileStoreTest, ReadsBackEveryTypeAndName) {
  std::string longBlob;
  // The product wraps at 256, so i = 37 gives 259 - 256 = 3. As 7 is odd, no two of the 200 bytes
  // are equal.
  for (int i = 0; i < 200; ++i) longBlob.push_back(static_cast<char>(i * 7));
  // Several entries hold data that does not suit their type, such as a string of one byte, text
  // with nulls inside or a number of two bytes. They must come back byte for byte, not tidied into
  // something valid.
  const RegistryValue values[] = {
      StringValue(L"plain"),
      StringValue(L""),
      StringValue(L"line\r\nbreak"),
      StringValue(L"\U0001F600 \x00E9 \\ \" ;"),
      {kRegSz, "A"},
      {kRegSz, std::string("A\0B\0\0\0", 6)},
      {kRegSz, std::string("\x3D\xD8", 2)},  // a lone surrogate
      {kRegExpandSz, std::string("%\0A\0%\0\0\0", 8)},
      {kRegMultiSz, std::string("a\0\0\0b\0\0\0\0\0", 10)},
      {kRegBinary, longBlob},
      {kRegBinary, ""},
      DwordValue(0xDEADBEEF),
      {kRegDword, "\x01\x02"},
      {kRegNone, ""},
      {0x0B, std::string("\x01\0\0\0\0\0\0\0", 8)},
      {0xFFFFFFFF, "\xFF"},
  };
  const auto key = Create(*store, kHkcu, L"Software\\All \"Types\"");
  // The index keeps the names apart; the rest puts a backslash, a quote, brackets and an equals
  // sign into each, characters that have a meaning in the file's own syntax.
  for (size_t i = 0; i < std::size(values); ++i)
    ASSERT_TRUE(key->SetValue(L"v" + std::to_wstring(i) + L" \\\"[x]=", values[i]));
  key->SetValue(L"", DwordValue(7));
  // Keys without values must survive as well, and the bracket that ends this name must not be
  // taken for the end of the section line.
  Create(*store, kHkcu, L"Software\\Empty\\Deeper]");
  Create(*store, kHklm, L"SOFTWARE\\\U0001F600")->SetValue(L"\U0001F600", StringValue(L"\U0001F600"));
  // A value directly on a predefined key needs a section that names the root alone.
  store->RootKey(kHkcu)->SetValue(L"AtRoot", StringValue(L"r"));
  store->Flush();
  const std::string written = dir.ReadBytes(L"registry.reg");

  // A second service shares no memory with the first, so what it shows must come from the file.
  const auto reader = NewRegFileRegistryService(SystemFileSystem(), file);
  const std::wstring dump = DumpAll(*reader);
  EXPECT_EQ(dump, DumpAll(*store));
  EXPECT_NE(dump.find(L"Deeper]"), std::wstring::npos);
  RegistryValue atRoot;
  uint32_t size = 0;
  // The value was stored as AtRoot, so the lookup ignores letter case. 255 is the room for data in
  // bytes.
  EXPECT_EQ(reader->RootKey(kHkcu)->QueryValue(L"atroot", 255, atRoot, size), QueryResult::kOk);
  EXPECT_EQ(atRoot, StringValue(L"r"));
  // Reading and writing again gives the same file.
  reader->RootKey(kHkcu)->DeleteValue(L"AtRoot");
  // Deleting and setting the value again counts as a change; without one, Flush would write
  // nothing and the comparison would prove nothing. It is the root's sole value, so its place in
  // the order stays the same.
  reader->RootKey(kHkcu)->SetValue(L"AtRoot", StringValue(L"r"));
  reader->Flush();
  EXPECT_EQ(dir.ReadBytes(L"registry.reg"), written);
}

TEST_F(RegFileStoreTest, ReadsFilesExportedByWindows) {
  // Sections apply from top to bottom: Gone is made and then removed by the section with a minus,
  // and the second Tool section adds to the first. A minus in place of the data removes a single
  // value. Comments, extra blank lines and hex data over three lines must be accepted as well.
  dir.WriteBytes(L"registry.reg", FileBytes(L"Windows Registry Editor Version 5.00\r\n\r\n"
                                            L"; a comment\r\n"
                                            L"[HKEY_CURRENT_USER\\Software\\Vendor]\r\n\r\n\r\n"
                                            L"[HKEY_CURRENT_USER\\Software\\Vendor\\Tool]\r\n"
                                            L"\"Name\"=\"Tool \\\"X\\\" in C:\\\\Tools\"\r\n"
                                            L"@=\"Default\"\r\n"
                                            L"\"Count\"=dword:0000FFFF\r\n"
                                            L"\"Blob\"=hex:01,02,03,\\\r\n"
                                            L"  04,05,\\\r\n"
                                            L"  06\r\n"
                                            L"\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n"
                                            L"\"Q\"=hex(b):01,00,00,00,00,00,00,00\r\n"
                                            L"\r\n"
                                            L"[HKEY_CURRENT_USER\\Software\\Vendor\\Gone]\r\n"
                                            L"\"X\"=\"1\"\r\n\r\n"
                                            L"[-HKEY_CURRENT_USER\\Software\\Vendor\\Gone]\r\n\r\n"
                                            L"[HKEY_CURRENT_USER\\Software\\Vendor\\Tool]\r\n"
                                            L"\"Dropped\"=\"1\"\r\n"
                                            L"\"Dropped\"=-\r\n"));
  const auto root = store->RootKey(kHkcu);
  ASSERT_NE(root, nullptr);
  const auto vendor = root->OpenKey(L"Software\\Vendor", kKeyRead);
  ASSERT_NE(vendor, nullptr);
  // Neither Gone nor Dropped is left. The dump lists values by name, not in file order, so Blob
  // comes before Count here.
  EXPECT_EQ(test::DumpTree(*vendor),
            L"[Tool]\n@=\"Default\"\nBlob=hex:01,02,03,04,05,06\nCount=dword:0000ffff\n"
            L"Name=\"Tool \"X\" in C:\\Tools\"\nPath=hex(2):25,00,41,00,25,00,00,00\n"
            L"Q=hex(b):01,00,00,00,00,00,00,00\n");
}

TEST_F(RegFileStoreTest, ReadsUtf8AndEmptyFiles) {
  // Without a byte order mark the bytes are read as UTF-8, so C3 A9 becomes U+00E9. Lines may end
  // in a bare line feed.
  dir.WriteBytes(L"registry.reg", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S]\n\"\xC3\xA9\"=\"1\"\n");
  EXPECT_EQ(DumpAll(*store), L"<HKEY_CURRENT_USER>\n[S]\n\x00E9=\"1\"\n");
  dir.WriteBytes(L"empty.reg", "");
  // An empty file counts as an empty registry, not as one that is refused, although it lacks the
  // header line.
  EXPECT_EQ(DumpAll(*NewRegFileRegistryService(SystemFileSystem(), dir.Path(L"empty.reg"))), L"");
}

// A file that is not understood or cannot be read is never written, and
// each Flush names it.
TEST_F(RegFileStoreTest, FilesNotUnderstoodAreLeftAlone) {
  // Each text breaks the format in one place, and that refuses the whole file. If the rest were
  // accepted, the next write would drop whatever had not been understood.
  const std::wstring bad[] = {
      L"[HKEY_CURRENT_USER\\S]\r\n",
      L"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\S]\r\n",
      L"Windows Registry Editor Version 5.00\r\n\"A\"=\"1\"\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_NOWHERE\\S]\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"A\"=dword:123456789\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"A\"=dword:12x\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"A\"=hex:1G\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"A\"=hex:01,\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"A\"=\"open\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"A\"=\"1\" x\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\nA=\"1\"\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"A\"=str:1\r\n",
      L"Windows Registry Editor Version 5.00\r\n[-HKEY_CURRENT_USER]\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\\\S]\r\n",
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\" + DeepPath(kMaxKeyDepth + 1) + L"]\r\n",
  };
  for (const auto& text : bad) {
    const std::string bytes = FileBytes(text);
    dir.WriteBytes(L"bad.reg", bytes);
    // A new service for each text, so nothing read from the one before can carry over.
    const auto service = NewRegFileRegistryService(SystemFileSystem(), dir.Path(L"bad.reg"));
    EXPECT_EQ(service->RootKey(kHkcu), nullptr) << text;
    // The path comes back although no key was changed, so a caller hears of the bad file even if
    // it made no changes.
    EXPECT_EQ(service->Flush(), dir.Path(L"bad.reg")) << text;
    EXPECT_EQ(dir.ReadBytes(L"bad.reg"), bytes) << text;
  }
  test::UnreadableFile locked(dir.Path(L"locked.reg"));
  const auto service = NewRegFileRegistryService(SystemFileSystem(), dir.Path(L"locked.reg"));
  EXPECT_EQ(service->RootKey(kHkcu), nullptr);
  EXPECT_EQ(service->Flush(), dir.Path(L"locked.reg"));
  EXPECT_TRUE(locked.Untouched());
}

TEST_F(RegFileStoreTest, WritesOnlyAfterChanges) {
  // Asking for a root and for a missing key must not count as a change, so the first Flush makes
  // no file.
  ASSERT_NE(store->RootKey(kHkcu), nullptr);
  EXPECT_EQ(store->RootKey(kHkcu)->OpenKey(L"Software", kKeyRead), nullptr);
  EXPECT_EQ(store->Flush(), std::nullopt);
  EXPECT_FALSE(dir.Exists(L"registry.reg"));
  // A key without values is a change, enough to bring the file into being.
  Create(*store, kHkcu, L"Software");
  EXPECT_EQ(store->Flush(), std::nullopt);
  EXPECT_TRUE(dir.Exists(L"registry.reg"));
  // A number that is no predefined key gives null even though the file itself is in order.
  EXPECT_EQ(store->RootKey(0x12345678u), nullptr);
}

// Whatever stands in front of the file system sees the file: here a dry
// run's overlay keeps it off the disk, and a failed write is named and
// tried again.
TEST_F(RegFileStoreTest, TheFileGoesThroughTheFileSystemItIsGiven) {
  dir.WriteBytes(L"registry.reg", FileBytes(L"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Old]\r\n\r\n"));
  const std::string before = dir.ReadBytes(L"registry.reg");
  OverlayFileSystem overlay(SystemFileSystem());
  // Writes pass from the service to the faulty layer, then to the overlay, so a failure set here
  // stops a write before the overlay has it.
  test::FaultyFileSystem faulty(overlay);
  const auto service = NewRegFileRegistryService(faulty, file);
  Create(*service, kHkcu, L"New");
  faulty.failWrites = true;
  EXPECT_EQ(service->Flush(), file);
  faulty.failWrites = false;
  // The failed write left the change pending, so this Flush writes it without any new change.
  // Together they make two attempts, and the third Flush adds none.
  EXPECT_EQ(service->Flush(), std::nullopt);
  service->Flush();  // nothing changed since the last write
  EXPECT_EQ(faulty.writeAttempts, 2);
  // Read through the overlay, the file holds the new key beside the one that was on disk, so the
  // write replaced no existing content.
  EXPECT_EQ(DumpAll(*NewRegFileRegistryService(overlay, file)), L"<HKEY_CURRENT_USER>\n[New]\n[Old]\n");
  EXPECT_EQ(dir.ReadBytes(L"registry.reg"), before);
}

TEST_F(RegFileStoreTest, KeysBehaveAsOnWindows) {
  const auto root = store->RootKey(kHkcu);
  // A doubled separator and one at the end are forgiven: this makes Software\Vendor\Tool. One at
  // the start is not, as the check further down shows.
  const auto tool = root->CreateKey(L"Software\\\\Vendor\\Tool\\");
  ASSERT_NE(tool, nullptr);
  // Names compare without letter case and keep the case they were made with.
  tool->SetValue(L"MiXed", DwordValue(1));
  tool->SetValue(L"MIXED", DwordValue(2));
  EXPECT_EQ(tool->ValueNames(), std::vector<std::wstring>{L"MiXed"});
  root->CreateKey(L"software\\VENDOR\\b");
  root->CreateKey(L"Software\\Vendor\\a");
  // Sub-keys are sorted without letter case: Tool comes last although it was made first and a
  // capital T has a lower code than a small a.
  EXPECT_EQ(root->OpenKey(L"SOFTWARE\\vendor", kKeyRead)->SubKeyNames(),
            (std::vector<std::wstring>{L"a", L"b", L"Tool"}));
  // Leading separators and names Windows refuses.
  EXPECT_EQ(root->OpenKey(L"\\Software", kKeyRead), nullptr);
  // One name may have 255 characters: 256 are refused and 255 accepted.
  EXPECT_EQ(root->CreateKey(L"Software\\" + std::wstring(256, L'k')), nullptr);
  EXPECT_NE(root->CreateKey(L"Software\\" + std::wstring(255, L'k')), nullptr);
  EXPECT_FALSE(tool->SetValue(L"line\nbreak", DwordValue(1)));
  // Rights: a key opened for reading cannot change values or make keys.
  const auto readOnly = root->OpenKey(L"Software\\Vendor\\Tool", kKeyRead);
  EXPECT_FALSE(readOnly->SetValue(L"X", DwordValue(1)));
  EXPECT_FALSE(readOnly->DeleteValue(L"MiXed"));
  EXPECT_EQ(readOnly->CreateKey(L"Sub"), nullptr);
  // Rights limit reading too: a key opened just for setting values cannot list its sub-keys, and
  // says so with nullopt rather than an empty list.
  EXPECT_EQ(root->OpenKey(L"Software", kKeySetValue)->SubKeyNames(), std::nullopt);
  // A key with sub-keys is not deleted; a deleted key's handles fail.
  EXPECT_FALSE(root->DeleteSubKey(L"Software\\Vendor"));
  // The handle in tool is still open here; the checks that follow use it on the deleted key.
  EXPECT_TRUE(root->DeleteSubKey(L"software\\vendor\\tool"));
  RegistryValue value;
  uint32_t size = 0;
  EXPECT_EQ(tool->QueryValue(L"MiXed", 255, value, size), QueryResult::kFailed);
  EXPECT_FALSE(tool->SetValue(L"X", DwordValue(1)));
  EXPECT_EQ(tool->CreateKey(L"Sub"), nullptr);
  // A key made again at the same path is a new one. A handle belongs to the key it was opened on,
  // not to the path, so the old one stays dead.
  EXPECT_NE(root->CreateKey(L"Software\\Vendor\\Tool"), nullptr);
  EXPECT_FALSE(tool->SetValue(L"X", DwordValue(1)));  // still the deleted one
}

// As on Windows, and the dry run's overlay refuses what the registry would.
TEST_F(RegFileStoreTest, KeysGoNoDeeperThanWindowsAllows) {
  OverlayRegistry overlay(*store);
  // The overlay must go first: it keeps its keys to itself, so the store is still empty when its
  // turn comes. The other way round, the overlay would see the store's keys and the check that "k"
  // is missing would fail.
  for (RegistryService* service : {static_cast<RegistryService*>(&overlay), store.get()}) {
    const auto root = service->RootKey(kHkcu);
    EXPECT_EQ(root->CreateKey(DeepPath(kMaxKeyDepth + 1)), nullptr);
    EXPECT_EQ(root->OpenKey(L"k", kKeyRead), nullptr);  // nothing made on the way
    const auto deepest = root->CreateKey(DeepPath(kMaxKeyDepth));
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->CreateKey(L"one more"), nullptr);
    const auto halfway = root->OpenKey(DeepPath(kMaxKeyDepth / 2), kKeyAllAccess);
    ASSERT_NE(halfway, nullptr);
    // Depth counts from the root, not from the handle. With a limit of 10, a handle at level 5 may
    // add 5 levels but not 6. These two checks need an even limit, since the halves are rounded
    // down.
    EXPECT_EQ(halfway->CreateKey(DeepPath(kMaxKeyDepth / 2 + 1)), nullptr);
    EXPECT_NE(halfway->CreateKey(DeepPath(kMaxKeyDepth / 2)), nullptr);
  }
  store->Flush();
  const auto reader = NewRegFileRegistryService(SystemFileSystem(), file);
  // The reader must accept a path of exactly the greatest depth, or the store would refuse a file
  // that it wrote itself.
  EXPECT_NE(reader->RootKey(kHkcu)->OpenKey(DeepPath(kMaxKeyDepth), kKeyRead), nullptr);
}

TEST_F(RegFileStoreTest, QueryReportsTheSizeOfDataThatDoesNotFit) {
  const auto key = Create(*store, kHkcu, L"S");
  key->SetValue(L"B", {kRegBinary, "12345"});
  RegistryValue value;
  uint32_t size = 0;
  // Five bytes do not fit into room for four: the size needed and the type are reported, and the
  // data stays empty. Room for exactly five is enough.
  EXPECT_EQ(key->QueryValue(L"B", 4, value, size), QueryResult::kMoreData);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(value, (RegistryValue{kRegBinary, ""}));
  EXPECT_EQ(key->QueryValue(L"B", 5, value, size), QueryResult::kOk);
  EXPECT_EQ(value, (RegistryValue{kRegBinary, "12345"}));
  EXPECT_EQ(key->QueryValue(L"Missing", 5, value, size), QueryResult::kFailed);
}

}  // namespace
}  // namespace zv
