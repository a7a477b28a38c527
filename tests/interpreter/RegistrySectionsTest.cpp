/*
 * Runs registry sections through ProcessSection and compares the resulting keys, dumped as text,
 * and the log with what is expected. Most cases are rows in tables; the parameterized fixture's
 * Run fills a fresh registry from a row, processes its section and checks the outcome, once for
 * each registry kind under test. The last two tests build their own app instead, to see what is
 * logged when the registry's file cannot be used and when there is no registry at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "interpreter/SectionProcessor.h"
#include "platform/HostFiles.h"
#include "wrappers/OverlayRegistry.h"
#include "platform/regstore/RegFileStore.h"
#include "platform/Text.h"
#include "support/LogRecorder.h"
#include "support/NoPlainFiles.h"
#include "support/TestRegistry.h"

namespace zv {
namespace {

using test::RegistryKind;
using test::TestRegistry;

// What a key holds before the section runs: a key, or a value in it.
struct Before {
  std::wstring key;
  // Empty for a key's default value, which the dump shows as @.
  std::wstring name;
  // Without a value only the key is made, and the name is not used.
  std::optional<RegistryValue> value;
};
Before Key(std::wstring key) { return {std::move(key), L"", std::nullopt}; }
Before Val(std::wstring key, std::wstring name, RegistryValue value) {
  return {std::move(key), std::move(name), std::move(value)};
}
RegistryValue Sz(std::wstring_view text) { return StringValue(text); }
RegistryValue Dw(uint32_t n) { return DwordValue(n); }
// Takes a std::string because data may hold zero bytes. Such data needs its length given, as in
// the Long row below; a plain literal would end at the first zero.
RegistryValue Bin(std::string bytes) { return {kRegBinary, std::move(bytes)}; }

// "$" in the section, lines and log stands for the test key below HKCU.
// The log holds the section's header line alone unless given.
struct SectionCase {
  std::string label;
  std::vector<Before> before;
  std::wstring section;
  TStringList lines;
  // The dump lists values in name order, not in the order written, and shows string data without
  // escapes.
  std::wstring after;
  std::vector<std::wstring> log = {};
};

// Row labels below call this one message 8.
const std::wstring kNoSectionName = L">>! ERROR: NO SECTION NAME !<<";
const std::wstring kNoParamName = L">>! ERROR: NO PARAM NAME !<<";
const std::wstring kNoNewName = L">>! ERROR: NO NEW NAME !<<";

const SectionCase kWriteCases[] = {
    {"m without lines creates a missing key", {}, LR"(rm|HKCU\$\Tool)", {}, L"[Tool]\n"},
    {"m without lines leaves an existing key",
     {Val(L"Tool", L"A", Sz(L"1"))},
     LR"(rm|HKCU\$\Tool)",
     {},
     L"[Tool]\nA=\"1\"\n"},
    {"root names fold ASCII case", {}, LR"(rm|hkcu\$\Tool)", {LR"("A"="1")"}, L"[Tool]\nA=\"1\"\n"},
    {"an unknown root does nothing", {}, LR"(rm|HKXX\$\Tool)", {LR"("A"="1")"}, L""},
    {"string escapes",
     {},
     LR"(rm|HKCU\$\Tool)",
     {LR"("Path"="C:\\Data\\")", LR"("Q"="say \"hi\"")", LR"("W"="\\\\")", LR"("L"="a\b")"},
     LR"([Tool]
L="a\b"
Path="C:\Data\"
Q="say "hi""
W="\\"
)"},
    {"dword and hex data",
     {},
     LR"(rm|HKCU\$\Tool)",
     {LR"("N"=dword:ffffffff)", LR"("Z"=dword:)", LR"("U"=DWORD:1)", LR"("B"=hex:01,02,ff)",
      LR"("E"=hex(2):41,00,00,00)", LR"("H"=hex:)", LR"("Q"=hex(b):01)", LR"("T"=hex(102):7)",
      LR"("Unended"=hex(2):41,00)", LR"("Odd"=hex(1):41)"},
     LR"([Tool]
B=hex:01,02,ff
E=hex(2):41,00,00,00
H=hex:
N=dword:ffffffff
Odd=hex(1):41
Q=hex(b):01
T=hex(2):07
U=hex(0):01
Unended=hex(2):41,00
Z=dword:00000000
)"},
    {"@ is the default value",
     {},
     LR"(rm|HKCU\$\Tool)",
     {LR"(@="x")", LR"("Mail"="a@b")"},
     L"[Tool]\n@=\"x\"\nMail=\"a@b\"\n"},
    {"a line names its own key before a quote or @",
     {},
     LR"(rm|HKCU\$\Other)",
     {LR"(HKCU\$\X\"A"="1")", LR"(HKCU\$\X\@="d")", LR"(HKCU\$\Odd)", L"Mode=1"},
     L"[Odd]\n@=hex(0):\n[X]\n@=\"d\"\nA=\"1\"\n"},
    {"a adds only missing values and drops text after |",
     {Val(L"Tool", L"A", Sz(L"old"))},
     LR"(ra|HKCU\$\Tool)",
     {LR"("A"="new")", LR"("B"="x"|comment)", LR"(HKCU\$\X\"C"=dword:2)"},
     L"[Tool]\nA=\"old\"\nB=\"x\"\n[X]\nC=dword:00000002\n"},
    {"r replaces the key with the listed values",
     {Val(L"Tool", L"Old", Sz(L"1")), Key(L"Tool\\Sub\\Deep"), Val(L"Keep", L"K", Dw(1))},
     LR"(rr|HKCU\$\Tool)",
     {LR"("New"="n")", L"Plain=dword:1"},
     L"[Keep]\nK=dword:00000001\n[Tool]\nNew=\"n\"\nPlain=dword:00000001\n"},
    {"r makes a missing key", {}, LR"(rr|HKCU\$\Tool)", {LR"("A"="1")"}, L"[Tool]\nA=\"1\"\n"},
    {"unknown operations do nothing", {}, LR"(rq|HKCU\$\Tool)", {LR"("A"="1")"}, L""},
    {"no operation letter does nothing", {}, LR"(r|HKCU\$\Tool)", {LR"("A"="1")"}, L""},
};

// For d each line stands alone; for D the lines are conditions that must all hold before the
// section's key goes, and keys tested elsewhere, like Flag, stay. Hex data must match in full:
// 01,02 does not delete the stored 01,02,03. A dword is compared with the first four bytes even if
// the stored data are longer and binary, so dword:1 deletes Long, which holds 01,00,00,00,09.
// Tool2 shows that a shared name prefix is not taken for a subkey.
const SectionCase kDeleteCases[] = {
    {"d deletes values whose data match or are not given",
     {Val(L"Tool", L"M1", Dw(1)), Val(L"Tool", L"M2", Dw(2)), Val(L"Tool", L"Any", Bin("\x05")),
      Val(L"Tool", L"Also", Sz(L"z")), Val(L"Tool", L"", Sz(L"def")), Val(L"Tool", L"S", Sz(L"abc")),
      Val(L"Tool", L"B", Bin("\x01\x02\x03")), Val(L"Tool", L"Long", Bin(std::string("\x01\0\0\0\x09", 5))),
      Val(L"Tool", L"Keep", Sz(L"k"))},
     LR"(rd|HKCU\$\Tool)",
     {LR"("M1"=dword:00000001)", LR"("M2"=dword:00000001)", LR"("Any"=)", LR"("Also")", L"@", LR"("S"="abc")",
      LR"("B"=hex:01,02)", LR"("Long"=dword:1)", LR"("Missing")"},
     L"[Tool]\nB=hex:01,02,03\nKeep=\"k\"\nM2=dword:00000002\n"},
    {"d with a key in the line",
     {Val(L"X", L"A", Sz(L"1")), Val(L"X", L"B", Sz(L"2"))},
     LR"(rd|HKCU\$\Tool)",
     {LR"(HKCU\$\X\"A")"},
     L"[X]\nB=\"2\"\n"},
    {"D without lines deletes the key and all below it",
     {Val(L"Tool\\Sub\\Deep", L"A", Sz(L"1")), Key(L"Tool\\Other"), Key(L"Tool2")},
     LR"(rD|HKCU\$\Tool)",
     {},
     L"[Tool2]\n"},
    {"D keeps the key when a value is missing",
     {Val(L"Tool", L"A", Sz(L"1"))},
     LR"(rD|HKCU\$\Tool)",
     {LR"("A")", LR"("Nope")"},
     L"[Tool]\nA=\"1\"\n"},
    {"D keeps the key when data differ",
     {Val(L"Tool", L"Mode", Dw(1))},
     LR"(rD|HKCU\$\Tool)",
     {LR"("Mode"=dword:2)"},
     L"[Tool]\nMode=dword:00000001\n"},
    {"D deletes when every condition holds, tested in other keys too",
     {Val(L"Tool", L"Mode", Dw(1)), Val(L"Tool", L"", Sz(L"x")), Val(L"Flag", L"On", Sz(L"1"))},
     LR"(rD|HKCU\$\Tool)",
     {LR"("Mode"=dword:1)", LR"(@="x")", LR"(HKCU\$\Flag\"On")"},
     L"[Flag]\nOn=\"1\"\n"},
    {"D refuses a key field that names no key", {Key(L"Tool")}, LR"(rD|HKCU\)", {}, L"[Tool]\n"},
};

// An old name equal to the new one is passed over silently, so three lines give just two messages
// in the second row. Names ignore letter case, so mode and MODE are the same value, and clearing
// the target before the rename would lose the data. Here @ does not mean the default value, which
// therefore stays.
const SectionCase kRenameCases[] = {
    {"n renames", {Val(L"Tool", L"Old", Sz(L"v"))}, LR"(rn|HKCU\$\Tool)", {LR"("Old"="New")"}, L"[Tool]\nNew=\"v\"\n"},
    {"n argument errors",
     {Val(L"Tool", L"Same", Sz(L"v"))},
     LR"(rn|HKCU\$\Tool)",
     {LR"("Same"="Same")", L"=New", L"Old="},
     L"[Tool]\nSame=\"v\"\n",
     {LR"([rn|HKCU\$\Tool])", kNoParamName, kNoNewName}},
    {"n changing only the letter case keeps the value",
     {Val(L"Tool", L"mode", Dw(1))},
     LR"(rn|HKCU\$\Tool)",
     {LR"("mode"="MODE")"},
     L"[Tool]\nMODE=dword:00000001\n"},
    {"n onto an existing name replaces it",
     {Val(L"Tool", L"A", Dw(1)), Val(L"Tool", L"B", Dw(2))},
     LR"(rn|HKCU\$\Tool)",
     {LR"("A"="B")"},
     L"[Tool]\nB=dword:00000001\n"},
    {"n: @ is an ordinary name",
     {Val(L"Tool", L"", Sz(L"d"))},
     LR"(rn|HKCU\$\Tool)",
     {LR"(@="New")"},
     L"[Tool]\n@=\"d\"\n"},
    {"n with a key in the line",
     {Val(L"X", L"A", Sz(L"1"))},
     LR"(rn|HKCU\$\Tool)",
     {LR"(HKCU\$\X\"A"="B")"},
     L"[X]\nB=\"1\"\n"},
};

// Without a key field, the key is taken from each line and the line runs as a section with its own
// header in the log. So with r the second line replaces the key again, and A="1" is lost. A line
// that yields no key logs a message and the next line still runs, as X shows.
const SectionCase kLineFormCases[] = {
    {"each line becomes a section of its own",
     {},
     L"rm",
     {LR"(HKCU\$\Tool\"Mode"=dword:00000001)", LR"(HKCU\$\Tool\@="d")"},
     L"[Tool]\n@=\"d\"\nMode=dword:00000001\n",
     {L"[rm]", LR"([rm|HKCU\$\Tool])", LR"([rm|HKCU\$\Tool])"}},
    {"with r only the last line's value remains",
     {},
     L"rr|",
     {LR"(HKCU\$\Tool\"A"="1")", LR"(HKCU\$\Tool\"B"="2")"},
     L"[Tool]\nB=\"2\"\n",
     {L"[rr|]", LR"([rr|HKCU\$\Tool])", LR"([rr|HKCU\$\Tool])"}},
    {"a line without a key logs message 8",
     {},
     L"rm",
     {LR"("A"="1")", LR"(HKCU\$\X\"B"="2")"},
     L"[X]\nB=\"2\"\n",
     {L"[rm]", kNoSectionName, LR"([rm|HKCU\$\X])"}},
    {"a line whose section would again have no key logs message 8",
     {},
     L"rm",
     {LR"(HKCU\"A"="1")", L"a:b:=1", LR"(X\=1)"},
     L"",
     {L"[rm]", kNoSectionName, kNoSectionName, kNoSectionName}},
    {"a key field without a key keeps its further fields",
     {},
     L"rm||x",
     {LR"(HKCU\$\X\"B"="2")"},
     L"",
     {L"[rm||x]", kNoSectionName}},
};

class RegistrySectionsTest : public testing::TestWithParam<RegistryKind> {
 protected:
  void Run(const SectionCase& c) {
    SCOPED_TRACE(c.label);
    // A new registry for each row, so no row sees keys another left behind.
    TestRegistry registry(GetParam());
    for (const Before& b : c.before) {
      if (b.value)
        registry.Put(b.key, b.name, *b.value);
      else
        registry.MakeKey(b.key);
    }
    AppContext app(HostContext{registry.dir().path(), registry.dir().path()});
    test::LogRecorder log(app.Progress);
    // The app is given a plain address; the registry is declared first and so outlives the app.
    app.Services.registry = &registry.service();
    TStringList lines;
    for (const auto& line : c.lines) lines.push_back(registry.Expand(line));
    const std::wstring name = registry.Expand(c.section);
    PresetRun run(app);
    ProcessSection(run, name, lines, L"", L"");

    EXPECT_EQ(registry.Dump(), c.after);
    std::vector<std::wstring> expectedLog;
    for (const auto& line : c.log) expectedLog.push_back(registry.Expand(line));
    // An empty list in a row means the header alone, so a row cannot ask for a log with no lines.
    if (expectedLog.empty()) expectedLog.push_back(L"[" + name + L"]");
    EXPECT_EQ(log.lines, expectedLog);
    if (GetParam() == RegistryKind::kFile) {
      // What the commands changed is in the file, not only in memory.
      EXPECT_EQ(registry.Dump(*NewRegFileRegistryService(SystemFileSystem(), registry.filePath())), c.after);
    }
  }
};

TEST_P(RegistrySectionsTest, WriteAddAndReplace) {
  for (const auto& c : kWriteCases) Run(c);
}

TEST_P(RegistrySectionsTest, DeleteValuesAndKeys) {
  for (const auto& c : kDeleteCases) Run(c);
}

TEST_P(RegistrySectionsTest, RenameValues) {
  for (const auto& c : kRenameCases) Run(c);
}

TEST_P(RegistrySectionsTest, LineForm) {
  for (const auto& c : kLineFormCases) Run(c);
}

// The lambda supplies the suffix of each test's name, which GoogleTest requires to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Registries, RegistrySectionsTest, testing::ValuesIn(test::TestableRegistryKinds()),
                         [](const auto& info) { return test::RegistryKindName(info.param); });

// The file registry's file fails each command that needs it, told with the
// file: one that cannot be read (no plain file among them) fails every
// command, and a dry run finds it too; one that cannot be written fails the
// commands that change something.
TEST(RegistrySections, ARegistryFileThatCannotBeUsedIsReported) {
  test::TempDir dir;
  dir.WriteBytes(L"ro.reg", "");
  std::filesystem::permissions(NativePath(dir.Path(L"ro.reg")), std::filesystem::perms::owner_read);
  struct Case {
    std::wstring file;
    bool readable;
  };
  // Both can be read but not written: the first is write-protected, the second lies in a folder
  // that was not made and reads as an empty registry.
  std::vector<Case> cases = {{dir.Path(L"ro.reg"), true}, {dir.Path(L"none\\registry.reg"), true}};
  for (const std::wstring& file : test::NoPlainFiles(dir)) cases.push_back({file, false});
  // The second command would delete a value, but these registries hold none, so it only has to
  // read the file.
  const std::wstring write = L"rm|HKCU\\Software\\Zarvo", read = L"rd|HKCU\\Software\\Zarvo";
  // Each command on a registry of its own, so none sees what another kept
  // in memory.
  const auto logOf = [&dir](const std::wstring& file, const std::wstring& name, bool dryRun) {
    const auto store = NewRegFileRegistryService(SystemFileSystem(), file);
    OverlayRegistry overlay(*store);
    AppContext app(HostContext{dir.path(), dir.path()});
    test::LogRecorder log(app.Progress);
    // In a dry run the section works on the overlay, which sits on the store and is declared after
    // it, so the store outlives it.
    app.Services.registry = dryRun ? &overlay : store.get();
    PresetRun run(app);
    ProcessSection(run, name, {LR"("A"="1")"}, L"", L"");
    return log.lines;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.file));
    const std::wstring failed = L"Action failed on \"" + c.file + L"\"";
    EXPECT_EQ(logOf(c.file, write, false), (std::vector<std::wstring>{L"[" + write + L"]", failed}));
    std::vector<std::wstring> readLog = {L"[" + read + L"]"};
    if (!c.readable) readLog.push_back(failed);
    EXPECT_EQ(logOf(c.file, read, false), readLog);
    // A dry run is expected to fail on a write only where reading already fails, so readable files
    // have no further check.
    if (c.readable) continue;
    EXPECT_EQ(logOf(c.file, write, true), (std::vector<std::wstring>{L"[" + write + L"]", failed})) << "a dry run";
  }
  // The failed write must leave the protected file as empty as it was made.
  EXPECT_EQ(dir.ReadBytes(L"ro.reg"), "");
}

TEST(RegistrySections, WithoutARegistryNothingHappens) {
  test::TempDir dir;
  AppContext app(HostContext{dir.path(), dir.path()});
  test::LogRecorder log(app.Progress);
  PresetRun run(app);
  // With a registry, =New would log the missing parameter name, and the line below without a key
  // would log the missing section name. With none set, the headers alone appear, so the lines are
  // not even checked.
  ProcessSection(run, L"rn|HKCU\\Software\\X", {L"=New"}, L"", L"");
  ProcessSection(run, L"rm", {L"\"A\"=\"1\""}, L"", L"");
  EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"[rn|HKCU\\Software\\X]", L"[rm]"}));
}

}  // namespace
}  // namespace zv
