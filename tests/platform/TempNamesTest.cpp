/*
 * Checks the names of the files a save puts beside its target, and the rule that tells whether a
 * backup is still needed. Names are built from a stem, a mark and a process id; the parser takes
 * what follows the stem and gets back the process and the hash, which TargetIsWhole then holds
 * against the target's text.
 */
#include "platform/TempNames.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

namespace zv {
namespace {

// A name short enough keeps its whole spelling; a longer one its start and
// a hash of the whole, so two long names alike at their start differ.
TEST(TempNames, TheStemOfALongNameFitsAndStaysApart) {
  EXPECT_EQ(BesideStem(L"editor.ini"), L"editor.ini");
  const std::wstring longA = std::wstring(240, L'a') + L"1.ini", longB = std::wstring(240, L'a') + L"2.ini";
  const std::wstring cyrillic(120, L'\u0436');
  for (const std::wstring& name : {longA, longB, cyrillic, std::wstring(100, L'\u0436') + L"\U0001F600"}) {
    const std::wstring stem = BesideStem(name);
    // Takes the largest 32-bit process id and the largest 64-bit number, so shorter ones fit as
    // well. The size is counted in UTF-8 bytes, not characters.
    EXPECT_LE(WideToUtf8(BesideName(stem, kBackupMark, 4294967295u) + L"0123456789abcdef-18446744073709551615").size(),
              255u);
    EXPECT_EQ(stem.substr(0, 20), name.substr(0, 20));
    EXPECT_EQ(BesideStem(name), stem) << "the same every time";
  }
  EXPECT_NE(BesideStem(longA), BesideStem(longB));
  EXPECT_EQ(BesideName(L"/d/t.ini", kTempMark, 42), L"/d/t.ini.zvtmp-42-");
}

TEST(TempNames, WhatAFileBesideTheTargetIs) {
  const std::wstring hash = TextHash("new");
  struct Case {
    std::wstring rest;
    std::optional<BesideFile> file;
  } cases[] = {
      {L".zvtmp-42-a1b2c3", BesideFile{false, 42, L""}},
      {L".zvbak-42-" + hash + L"-a1b2c3", BesideFile{true, 42, hash}},
      {L".zvbak-42-x-123", BesideFile{true, 42, L"x"}},
      {L".zvbak-42-a1b2c3", std::nullopt},  // no hash
      {L".zvbak-42-zz-a1", std::nullopt},
      {L".zvtmp--a1", std::nullopt},
      {L".zvtmp-4x-a1", std::nullopt},
      {L".zvtmp-1234567890-a1", std::nullopt},
      {L".ini", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto file = ParseBesideName(c.rest);
    ASSERT_EQ(file.has_value(), c.file.has_value()) << c.rest;
    // The assertion above has shown that both sides are empty, so there are no fields to compare.
    if (!file) continue;
    EXPECT_EQ(file->backup, c.file->backup) << c.rest;
    EXPECT_EQ(file->process, c.file->process) << c.rest;
    EXPECT_EQ(file->hash, c.file->hash) << c.rest;
  }
  // Only the mark changes and the hash goes in after the process id; the rest stays.
  const std::wstring backup = BackupPathOf(L"/d/t.ini.zvtmp-42-a1b2c3", hash);
  EXPECT_EQ(backup, L"/d/t.ini.zvbak-42-" + hash + L"-a1b2c3");
}

TEST(TempNames, ATargetIsWholeWithTheOldTextOrTheNewOne) {
  const BesideFile known{true, 42, TextHash("new text")}, unknown{true, 42, std::wstring(kUnknownTextHash)};
  EXPECT_TRUE(TargetIsWhole(known, "old text", "old text"));
  EXPECT_TRUE(TargetIsWhole(known, "new text", "old text"));
  // One character less or more than the new text changes its hash, so a cut or overlong target is
  // not taken for whole.
  EXPECT_FALSE(TargetIsWhole(known, "new tex", "old text"));
  EXPECT_FALSE(TargetIsWhole(known, "new textt", "old text"));
  EXPECT_TRUE(TargetIsWhole(unknown, "old text", "old text"));
  // Without a known hash only equality with the backup counts, so even a finished rewrite is not
  // taken for whole.
  EXPECT_FALSE(TargetIsWhole(unknown, "new text", "old text"));
}

}  // namespace
}  // namespace zv
