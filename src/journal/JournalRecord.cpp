/*
 * Turns journal records into manifest text and back. A record becomes one line, its kind and
 * fields parted by tabs; Sealed adds to each batch a sum line that also takes in the sum before
 * it, so a changed or reordered batch breaks the chain. The parser walks the same chain and gives
 * out only records that a matching sum covers, unless the manifest has no sum line at all. The
 * same hash, as text, describes file contents.
 */
#include "journal/JournalRecord.h"

#include <cstdint>
#include <cstring>

#include "platform/Text.h"

namespace zv {
namespace {

struct KindName {
  JournalKind kind;
  const char* name;
};
// Manifests on disk hold these names, and the parser skips a line whose name is not found here, so
// renaming one loses the records already written with it.
constexpr KindName kKindNames[] = {
    {JournalKind::kPreset, "preset"},         {JournalKind::kTitle, "title"},
    {JournalKind::kTime, "time"},             {JournalKind::kFile, "file"},
    {JournalKind::kNewFile, "new-file"},      {JournalKind::kNewFolder, "new-folder"},
    {JournalKind::kGoneFolder, "gone-folder"}, {JournalKind::kFolderLink, "folder-link"},
    {JournalKind::kValue, "value"},           {JournalKind::kNewKey, "new-key"},
    {JournalKind::kGoneKey, "gone-key"},      {JournalKind::kProcess, "process"},
    {JournalKind::kAfter, "after"},           {JournalKind::kEnd, "end"},
    {JournalKind::kLost, "lost"},
};

constexpr std::string_view kSumName = "sum";

struct Escape {
  char raw;
  char escaped;
};
// Tabs part fields and newlines end lines, so neither may stand raw in a field. The backslash is
// escaped too, or C:\temp would be read back with a tab in it.
constexpr Escape kEscapes[] = {{'\\', '\\'}, {'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}};

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    const Escape* escape = nullptr;
    for (const Escape& e : kEscapes)
      if (e.raw == c) escape = &e;
    if (escape) {
      out += '\\';
      out += escape->escaped;
    } else {
      out += c;
    }
  }
}

std::string Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      ++i;
      c = text[i];
      for (const Escape& e : kEscapes)
        if (e.escaped == c) c = e.raw;
    }
    out += c;
  }
  return out;
}

bool KindOf(std::string_view name, JournalKind& kind) {
  for (const KindName& row : kKindNames) {
    if (name == row.name) {
      kind = row.kind;
      return true;
    }
  }
  return false;
}

const char* NameOf(JournalKind kind) {
  for (const KindName& row : kKindNames)
    if (row.kind == kind) return row.name;
  return "";
}

bool ParseLine(std::string_view line, JournalRecord& record) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
    parts.push_back(line.substr(start, tab - start));
  // What follows the last tab is a field even when empty, so empty fields come back in their
  // places.
  parts.push_back(line.substr(start));
  if (!KindOf(parts[0], record.kind)) return false;
  record.fields.clear();
  for (size_t i = 1; i < parts.size(); ++i) record.fields.push_back(Utf8ToWide(Unescaped(parts[i])));
  return true;
}

// A 64-bit hash of the bytes, eight at a time: enough to notice that a file
// changed, not meant to withstand a chosen collision.
uint64_t ContentHash(std::string_view bytes) {
  // The size goes into the start value, so that contents differing only in zero bytes at the end,
  // which the zero-filled tail would hide, start from different values.
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ bytes.size();
  const auto mix = [&hash](uint64_t word) {
    hash ^= word;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  };
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    mix(word);
  }
  // Twenty bytes make two whole words and a tail of four; the unused bytes of the tail stay zero.
  uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  mix(tail);
  return hash;
}

std::string HexOf(uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  // Gives sixteen digits, leading zeros included, as the parser compares sums as text.
  for (int shift = 60; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  return text;
}

// The sum of `lines` after the sum `chain` before them.
uint64_t ChainedSum(uint64_t chain, std::string_view lines) {
  std::string bytes = HexOf(chain);
  bytes += lines;
  return ContentHash(bytes);
}

}  // namespace

std::string FormatJournalLine(const JournalRecord& record) {
  std::string line = NameOf(record.kind);
  for (const std::wstring& field : record.fields) {
    line += '\t';
    AppendEscaped(line, WideToUtf8(field));
  }
  line += '\n';
  return line;
}

std::string ManifestSeal::Sealed(std::string lines) {
  // The chain moves on with each call, so batches have to be written in the order they were
  // sealed.
  chain_ = ChainedSum(chain_, lines);
  lines += std::string(kSumName) + '\t' + HexOf(chain_) + '\n';
  return lines;
}

// Records wait in `pending` until the sum line that covers them matches.
ParsedManifest ParseJournalManifest(std::string_view bytes) {
  ParsedManifest parsed;
  std::vector<JournalRecord> pending;
  uint64_t chain = 0;
  size_t covered = 0;  // where the lines after the last sum line begin
  size_t start = 0;
  // A last line without a newline is not looked at; a write that was cut off can leave one.
  for (size_t end; (end = bytes.find('\n', start)) != std::string_view::npos; start = end + 1) {
    const std::string_view line = bytes.substr(start, end - start);
    if (line.starts_with(kSumName) && line.substr(kSumName.size()).starts_with('\t')) {
      // Spans the same bytes as the batch given to Sealed, without any sum line.
      chain = ChainedSum(chain, bytes.substr(covered, start - covered));
      // One wrong sum discards the records accepted before it too.
      if (line.substr(kSumName.size() + 1) != HexOf(chain)) return {{}, ManifestCheck::kBroken};
      parsed.check = ManifestCheck::kSealed;
      for (JournalRecord& record : pending) parsed.records.push_back(std::move(record));
      pending.clear();
      covered = end + 1;
      continue;
    }
    JournalRecord record;
    if (ParseLine(line, record)) pending.push_back(std::move(record));
  }
  // Once there is a sum line, records after the last one are dropped, as no sum covers them.
  if (parsed.check == ManifestCheck::kUnsealed) parsed.records = std::move(pending);
  return parsed;
}

std::wstring FileStateText(bool exists, bool isFolder, std::string_view bytes) {
  if (!exists) return kMissingState;
  if (isFolder) return L"folder";
  return L"file " + HashText(bytes);
}

std::wstring HashText(std::string_view bytes) {
  const std::string hex = HexOf(ContentHash(bytes));
  return std::wstring(hex.begin(), hex.end());
}

}  // namespace zv
