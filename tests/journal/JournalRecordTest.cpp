// Manifest lines and their sums: a sealed manifest reads back whole, one
// changed byte breaks it or leaves lines uncovered, and what no sum covers
// counts for nothing.

#include <gtest/gtest.h>

#include "journal/JournalRecord.h"

namespace zv {
namespace {

const std::vector<JournalRecord> kRecords = {
    {JournalKind::kPreset, {L"/p/dark.zv"}},
    {JournalKind::kFile, {L"/w/a\tb.ini", L"/j/1/1-a\tb.ini", L"0123456789abcdef"}},
    {JournalKind::kNewFile, {L"/w/\u00e9\\x"}},
    {JournalKind::kEnd, {}},
};

std::string Lines(size_t from, size_t to) {
  std::string lines;
  for (size_t i = from; i < to; ++i) lines += FormatJournalLine(kRecords[i]);
  return lines;
}

// The manifest as the journal writes it: a sum after the first two
// records, one after each later one.
std::string Written() {
  ManifestSeal seal;
  std::string bytes = seal.Sealed(Lines(0, 2));
  for (size_t i = 2; i < kRecords.size(); ++i) bytes += seal.Sealed(Lines(i, i + 1));
  return bytes;
}

void ExpectRecords(const ParsedManifest& parsed, size_t count) {
  ASSERT_EQ(parsed.records.size(), count);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(parsed.records[i].kind, kRecords[i].kind) << i;
    EXPECT_EQ(parsed.records[i].fields, kRecords[i].fields) << i;
  }
}

TEST(JournalRecord, ASealedManifestReadsBackWhole) {
  const ParsedManifest parsed = ParseJournalManifest(Written());
  EXPECT_EQ(parsed.check, ManifestCheck::kSealed);
  ExpectRecords(parsed, kRecords.size());
}

TEST(JournalRecord, AnyChangedByteBreaksTheSeal) {
  const std::string written = Written();
  for (size_t at = 0; at < written.size(); ++at) {
    if (written[at] == '\n') continue;
    std::string changed = written;
    changed[at] = changed[at] == 'x' ? 'y' : 'x';
    const ParsedManifest parsed = ParseJournalManifest(changed);
    // A changed last sum line leaves the lines before it uncovered instead.
    EXPECT_TRUE(parsed.check == ManifestCheck::kBroken ? parsed.records.empty()
                                                       : parsed.records.size() < kRecords.size())
        << at;
  }
}

TEST(JournalRecord, LinesNoSumCoversCountForNothing) {
  const ParsedManifest parsed = ParseJournalManifest(Written() + Lines(1, 2));
  EXPECT_EQ(parsed.check, ManifestCheck::kSealed);
  ExpectRecords(parsed, kRecords.size());

  const std::string written = Written();
  const ParsedManifest cut = ParseJournalManifest(written.substr(0, written.find("new-file")) + Lines(2, 4));
  EXPECT_EQ(cut.check, ManifestCheck::kSealed);
  ExpectRecords(cut, 2);
}

TEST(JournalRecord, AManifestWithoutSumsReadsAsUnsealed) {
  const ParsedManifest parsed = ParseJournalManifest(Lines(0, kRecords.size()));
  EXPECT_EQ(parsed.check, ManifestCheck::kUnsealed);
  ExpectRecords(parsed, kRecords.size());
}

}  // namespace
}  // namespace zv
