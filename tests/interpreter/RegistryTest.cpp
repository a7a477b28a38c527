/*
 * Tests the registry helpers on two levels. The plain TEST cases run tables of text through the
 * parsers, which need no registry. The RegistryModuleTest cases run once for each kind that
 * TestableRegistryKinds returns: they fill a key of their own through TestRegistry, call a helper,
 * and check the outcome by its return value, by reading values back or by comparing the text of
 * Dump. RefusingRegistry and RefusingKey sit between a helper and that registry to make one chosen
 * write fail, so that the way back from a half-done rename can be tested.
 */
#include <gtest/gtest.h>

#include "interpreter/Registry.h"
#include "support/TestRegistry.h"

namespace zv {
namespace {

using test::RegistryKind;
using test::TestRegistry;

// The root below which the module tests keep their keys; RootKeyFromName must give this same
// number for both spellings of the name.
constexpr uint32_t kHkcu = 0x80000001u;

// Names match as a whole and without regard to case. Zero means unknown, so a trailing space or
// backslash is enough to lose the match.
TEST(Registry, RootKeyFromName) {
  const struct {
    const wchar_t* name;
    uint32_t key;
  } cases[] = {
      {L"HKEY_CLASSES_ROOT", 0x80000000u},
      {L"HKCR", 0x80000000u},
      {L"HKEY_CURRENT_USER", kHkcu},
      {L"hkcu", kHkcu},
      {L"Hkey_Current_User", kHkcu},
      {L"HKLM", 0x80000002u},
      {L"HKU", 0x80000003u},
      {L"HKPD", 0x80000004u},
      {L"HKEY_CURRENT_CONFIG", 0x80000005u},
      {L"hkdd", 0x80000006u},
      {L"HKXX", 0},
      {L"", 0},
      {L"HKCU ", 0},
      {L"HKEY_CURRENT_USER\\", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RootKeyFromName(c.name), c.key) << c.name;
}

// One leading $ is skipped, then digits are read up to the first character that is not
// hexadecimal: "1g2" gives 1, while " 01" and "$$1" stop at once and give 0. Too many digits are
// no error, only the low 32 bits stay, so "123456789" becomes 0x23456789.
TEST(Registry, ParseHexNumber) {
  const struct {
    const wchar_t* text;
    uint32_t value;
  } cases[] = {
      {L"", 0},    {L"$", 0},   {L"ff", 0xFF}, {L"$1F", 0x1F},    {L"FFFFFFFF", 0xFFFFFFFF}, {L"123456789", 0x23456789},
      {L" 01", 0}, {L"1g2", 1}, {L"$$1", 0},   {L"0000000a", 10},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHexNumber(c.text), c.value) << c.text;
}

// Each item between commas gives one byte, the low eight bits of its number, so "1ff" ends as ff.
// An empty item counts as zero, which makes "01," two bytes long, but a wholly empty text gives no
// bytes at all.
TEST(Registry, ParseByteList) {
  const struct {
    const wchar_t* text;
    std::string bytes;
  } cases[] = {
      {L"", ""},
      {L"01,02,ff", "\x01\x02\xff"},
      {L"1ff", "\xff"},
      {L"01,,02", std::string("\x01\0\x02", 3)},
      {L"01,", std::string("\x01\0", 2)},
      {L" 01", std::string(1, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseByteList(c.text), c.bytes) << c.text;
}

TEST(Registry, UnquoteAndUnescape) {
  const struct {
    const wchar_t* text;
    // Only a leading quote triggers the change, and then the last character goes too, whatever it
    // is: "\"ab" becomes "a". A lone quote must give an empty text.
    const wchar_t* unquoted;
  } unquote[] = {{L"\"abc\"", L"abc"}, {L"\"", L""}, {L"\"ab", L"a"}, {L"abc\"", L"abc\""}, {L"", L""}};
  for (const auto& c : unquote) {
    // Both functions edit their argument in place, so each case works on a copy.
    std::wstring text = c.text;
    UnquoteText(text);
    EXPECT_EQ(text, c.unquoted) << c.text;
  }
  // Only a backslash before a quote or another backslash is dropped. Pairs are taken from the
  // left, so in the last case the first two backslashes make one and the quote after them stays as
  // it is.
  const struct {
    const wchar_t* text;
    const wchar_t* unescaped;
  } unescape[] = {
      {LR"(say \"hi\")", LR"(say "hi")"},
      {LR"(C:\\Data\\)", LR"(C:\Data\)"},
      {LR"(\\\\)", LR"(\\)"},
      {LR"(a\b)", LR"(a\b)"},
      {LR"(end\)", LR"(end\)"},
      {LR"(\\")", LR"(\")"},
  };
  for (const auto& c : unescape) {
    std::wstring text = c.text;
    UnescapeQuoted(text);
    EXPECT_EQ(text, c.unescaped) << c.text;
  }
}

// Builds the bytes a string value is stored as: low byte, zero high byte, and a two-byte
// terminator. "x" becomes 78 00 00 00. The fixed zero high byte limits it to ASCII input.
std::string Utf16(const char* ascii) {
  std::string out;
  // The braces matter: they make a string of these two characters, where parentheses would mean a
  // count and a fill character.
  for (const char* p = ascii; *p; ++p) out += std::string{*p, '\0'};
  return out + std::string(2, '\0');
}

// The type comes from the text after the equals sign. The prefix dword is case-sensitive:
// "DWORD:1" falls back to kRegNone with its list read as bytes. A number in hex(...) is
// hexadecimal, so 10b is cut to 0x0B. The name "@" means the default value, quoted or not, and
// escapes in names are left alone, unlike those in string data.
TEST(Registry, ParseValueLine) {
  const struct {
    const wchar_t* line;
    const wchar_t* name;
    uint32_t type;
    // Data with zero bytes inside is built with an explicit length, since a plain literal would
    // end at the first zero.
    std::string data;
  } cases[] = {
      {LR"("Path"="C:\\Data\\")", L"Path", kRegSz, Utf16("C:\\Data\\")},
      {LR"("Q"="say \"hi\"")", L"Q", kRegSz, Utf16("say \"hi\"")},
      {LR"(@="x")", L"", kRegSz, Utf16("x")},
      {LR"("@"="x")", L"", kRegSz, Utf16("x")},
      {LR"("E"="")", L"E", kRegSz, Utf16("")},
      {LR"("N"=dword:ffffffff)", L"N", kRegDword, "\xff\xff\xff\xff"},
      {LR"("N"=dword:0000000a)", L"N", kRegDword, std::string("\x0a\0\0\0", 4)},
      {LR"("N"=dword:)", L"N", kRegDword, std::string(4, '\0')},
      {LR"("N"=DWORD:1)", L"N", kRegNone, "\x01"},
      {LR"("B"=hex:01,02,ff)", L"B", kRegBinary, "\x01\x02\xff"},
      {LR"("E"=hex(2):41,00,00,00)", L"E", kRegExpandSz, std::string("A\0\0\0", 4)},
      {LR"("M"=hex(7):)", L"M", kRegMultiSz, ""},
      {LR"("Z"=hex:)", L"Z", kRegBinary, ""},
      {LR"("T"=hex(10b):01)", L"T", 0x0B, "\x01"},
      {LR"("X"=hex($b):01)", L"X", 0x0B, "\x01"},
      {LR"("U"=text)", L"U", kRegNone, ""},
      {LR"("Nothing")", L"Nothing", kRegNone, ""},
      {LR"(Plain=dword:1)", L"Plain", kRegDword, std::string("\x01\0\0\0", 4)},
      {LR"("a\\b"="1")", LR"(a\\b)", kRegSz, Utf16("1")},
      {LR"("k=v"="1")", L"", kRegNone, ""},
  };
  for (const auto& c : cases) {
    const TValueLine parsed = ParseValueLine(c.line);
    EXPECT_EQ(parsed.name, c.name) << c.line;
    EXPECT_EQ(parsed.value, (RegistryValue{c.type, c.data})) << c.line;
  }
  EXPECT_EQ(ParseValueLine(LR"("Path"="C:\\Data\\")").value.data.size(), 18u);
}

class RegistryModuleTest : public testing::TestWithParam<RegistryKind> {
 protected:
  // Built anew for each test from the kind under test, so no test sees the keys of another.
  TestRegistry registry{GetParam()};

  // Takes a path relative to the test's own key; an empty one opens that key itself. The result
  // can be null, so callers that use it directly check it first.
  std::unique_ptr<RegistryKey> Open(const std::wstring& sub, uint32_t access = kKeyWrite) {
    return OpenRegistryKey(registry.service(), kHkcu, registry.keyPath() + L"\\" + sub, access);
  }
};

// An unknown root gives null. The first round creates the key and the second must open the same
// one, which the dump proves: a single Tool key, holding the 1 of the last round. The trailing
// backslash adds no further level.
TEST_P(RegistryModuleTest, OpenOrCreateKeyCreatesOrOpensForWriting) {
  RegistryService& service = registry.service();
  EXPECT_EQ(OpenOrCreateKey(service, 0x12345678u, registry.keyPath()), nullptr);
  for (int round = 0; round < 2; ++round) {
    const auto key = OpenOrCreateKey(service, kHkcu, registry.keyPath() + L"\\Tool\\");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->SetValue(L"Round", DwordValue(static_cast<uint32_t>(round))));
  }
  EXPECT_EQ(registry.Dump(), L"[Tool]\nRound=dword:00000001\n");
  const auto readOnly = Open(L"Tool", kKeyRead);
  ASSERT_NE(readOnly, nullptr);
  EXPECT_FALSE(readOnly->SetValue(L"X", DwordValue(1)));
}

// The stored type plays no part: a kRegExpandSz value equals a hex(7) text with the same bytes. A
// dword text compares just the first four bytes, so the five bytes of Long equal dword:1, while
// the single byte of Short is too few.
TEST_P(RegistryModuleTest, ValueEqualsComparesDataOnly) {
  registry.Put(L"Tool", L"S", StringValue(L"abc"));
  registry.Put(L"Tool", L"Long", {kRegBinary, std::string("\x01\0\0\0\x09", 5)});
  registry.Put(L"Tool", L"Short", {kRegBinary, "\x01"});
  registry.Put(L"Tool", L"Typed", {kRegExpandSz, "\x01\x02"});
  registry.Put(L"Tool", L"Big", {kRegBinary, std::string(300, '\x07')});
  const auto key = Open(L"Tool", kKeyRead);
  std::wstring bigList;
  // Builds "hex:07,07,..." with 300 items to match Big, so a comparison that stopped early or used
  // too small a buffer would show.
  for (int i = 0; i < 300; ++i) bigList += i ? L",07" : L"hex:07";
  const struct {
    const wchar_t* name;
    std::wstring text;
    bool equal;
  } cases[] = {
      {L"S", LR"("abc")", true},
      {L"S", LR"("ab")", false},
      {L"S", L"hex:61,00,62,00,63,00,00,00", true},
      {L"Long", L"dword:1", true},
      {L"Long", L"dword:2", false},
      {L"Short", L"dword:1", false},
      {L"Short", L"hex:01", true},
      {L"Short", L"hex:01,00", false},
      {L"Typed", L"hex(7):01,02", true},
      {L"Typed", L"anything:01,02", true},
      {L"Missing", L"", false},
      {L"Big", bigList, true},
      {L"Big", L"hex:07", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueEquals(key.get(), c.name, c.text), c.equal) << c.name << L" " << c.text;
  EXPECT_FALSE(ValueEquals(nullptr, L"S", LR"("abc")"));
}

TEST_P(RegistryModuleTest, RenameValue) {
  registry.Put(L"Tool", L"Old", StringValue(L"v"));
  registry.Put(L"Tool", L"mode", DwordValue(1));
  registry.Put(L"Tool", L"A", DwordValue(2));
  registry.Put(L"Tool", L"B", DwordValue(3));
  RegistryService& service = registry.service();
  const std::wstring path = registry.keyPath() + L"\\Tool";
  EXPECT_TRUE(RenameValue(service, L"HKCU", path, L"Old", L"New"));
  EXPECT_TRUE(RenameValue(service, L"hkey_current_user", path, L"mode", L"MODE"));
  // The target name exists in another case. The value of A replaces it, and the dump shows the 2
  // under the spelling B.
  EXPECT_TRUE(RenameValue(service, L"HKCU", path, L"A", L"b"));
  EXPECT_FALSE(RenameValue(service, L"HKCU", path, L"Missing", L"Other"));
  EXPECT_FALSE(RenameValue(service, L"HKXX", path, L"New", L"Other"));
  EXPECT_EQ(registry.Dump(), L"[Tool]\nB=dword:00000002\nMODE=dword:00000001\nNew=\"v\"\n");
}

// A name longer than the registry allows cannot be written: the old value
// stays.
TEST_P(RegistryModuleTest, RenameThatCannotWriteKeepsTheOldValue) {
  registry.Put(L"Tool", L"Old", StringValue(L"v"));
  const std::wstring path = registry.keyPath() + L"\\Tool";
  // One character more than the 16383 a value name may have.
  const std::wstring tooLong(16384, L'y');
  EXPECT_FALSE(RenameValue(registry.service(), L"HKCU", path, L"Old", tooLong));
  const auto key = Open(L"Tool", kKeyRead);
  EXPECT_TRUE(ValueEquals(key.get(), L"Old", LR"("v")"));
  EXPECT_FALSE(ValueExists(key.get(), tooLong));
}

// Passes everything to another registry, but refuses to write values of
// exactly one name.
class RefusingKey : public RegistryKey {
 public:
  RefusingKey(std::unique_ptr<RegistryKey> inner, std::wstring refused)
      : inner_(std::move(inner)), refused_(std::move(refused)) {}
  // Null stays null. A wrapper around a null key would look like a successful open and crash on
  // first use.
  static std::unique_ptr<RegistryKey> Wrap(std::unique_ptr<RegistryKey> key, const std::wstring& refused) {
    return key ? std::make_unique<RefusingKey>(std::move(key), refused) : nullptr;
  }
  // Keys opened or created from here are wrapped as well, so the refusal holds at every depth.
  std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, uint32_t access) override {
    return Wrap(inner_->OpenKey(path, access), refused_);
  }
  std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) override {
    return Wrap(inner_->CreateKey(path), refused_);
  }
  bool DeleteSubKey(const std::wstring& path) override { return inner_->DeleteSubKey(path); }
  std::optional<std::vector<std::wstring>> SubKeyNames() override { return inner_->SubKeyNames(); }
  std::optional<std::vector<std::wstring>> ValueNames() override { return inner_->ValueNames(); }
  QueryResult QueryValue(const std::wstring& name, uint32_t bufferSize, RegistryValue& value,
                         uint32_t& reportedSize) override {
    return inner_->QueryValue(name, bufferSize, value, reportedSize);
  }
  // The comparison is exact, so with "MODE" refused a write to "mode" still passes. Restoring the
  // old value after a failed change of case depends on this.
  bool SetValue(const std::wstring& name, const RegistryValue& value) override {
    return name != refused_ && inner_->SetValue(name, value);
  }
  bool DeleteValue(const std::wstring& name) override { return inner_->DeleteValue(name); }

 private:
  std::unique_ptr<RegistryKey> inner_;
  std::wstring refused_;
};

class RefusingRegistry : public RegistryService {
 public:
  RefusingRegistry(RegistryService& inner, std::wstring refused) : inner_(inner), refused_(std::move(refused)) {}
  std::unique_ptr<RegistryKey> RootKey(uint32_t root) override {
    return RefusingKey::Wrap(inner_.RootKey(root), refused_);
  }
  std::optional<std::wstring> Flush() override { return inner_.Flush(); }

 private:
  // Borrowed, not owned: the wrapped registry must outlive this object.
  RegistryService& inner_;
  std::wstring refused_;
};

// Renames onto an existing name delete the old value first; when the new one
// then cannot be written, the old one is put back.
TEST_P(RegistryModuleTest, RenameOntoAnExistingNameRestoresTheOldValueWhenTheWriteFails) {
  registry.Put(L"Tool", L"mode", DwordValue(1));
  registry.Put(L"Tool", L"A", StringValue(L"a"));
  registry.Put(L"Tool", L"B", StringValue(L"b"));
  const std::wstring path = registry.keyPath() + L"\\Tool";
  RefusingRegistry refusesMode(registry.service(), L"MODE");
  EXPECT_FALSE(RenameValue(refusesMode, L"HKCU", path, L"mode", L"MODE"));
  RefusingRegistry refusesB(registry.service(), L"B");
  EXPECT_FALSE(RenameValue(refusesB, L"HKCU", path, L"A", L"B"));
  EXPECT_EQ(registry.Dump(), L"[Tool]\nA=\"a\"\nB=\"b\"\nmode=dword:00000001\n");
}

// A null parent, an empty path, a path of backslashes alone and a missing key must all fail and
// leave the tree as it was. An empty path would otherwise stand for the parent key itself.
TEST_P(RegistryModuleTest, DeleteKeyTree) {
  registry.Put(L"Tool\\A\\Deep", L"V", DwordValue(1));
  registry.MakeKey(L"Tool\\B");
  registry.Put(L"Tool", L"V", DwordValue(1));
  registry.MakeKey(L"Keep");
  const auto test = Open(L"", kKeyRead);
  ASSERT_NE(test, nullptr);
  EXPECT_FALSE(DeleteKeyTree(nullptr, L"Tool"));
  EXPECT_FALSE(DeleteKeyTree(test.get(), L""));
  EXPECT_FALSE(DeleteKeyTree(test.get(), L"\\\\"));
  EXPECT_FALSE(DeleteKeyTree(test.get(), L"Missing"));
  EXPECT_EQ(registry.Dump(),
            L"[Keep]\n[Tool]\nV=dword:00000001\n[Tool\\A]\n[Tool\\A\\Deep]\nV=dword:00000001\n[Tool\\B]\n");
  // Found despite the other case and the trailing backslash, and removed with its subkeys at both
  // levels, while the sibling Keep stays.
  EXPECT_TRUE(DeleteKeyTree(test.get(), L"tool\\"));
  EXPECT_EQ(registry.Dump(), L"[Keep]\n");
}

INSTANTIATE_TEST_SUITE_P(Registries, RegistryModuleTest, testing::ValuesIn(test::TestableRegistryKinds()),
                         [](const auto& info) { return test::RegistryKindName(info.param); });

}  // namespace
}  // namespace zv
