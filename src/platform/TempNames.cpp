#include "platform/TempNames.h"

#include <type_traits>

namespace zv {
namespace {

// Room the longest name on either host has (255 bytes on Linux, 255 UTF-16
// units on NTFS), less what comes after the stem: the mark, a process id,
// a hash and the longest unique part (a tick count), with some to spare.
constexpr size_t kStemBytes = 255 - 80;
constexpr size_t kNameHashDigits = 8;

// The UTF-8 length of a character; a UTF-16 surrogate counts 3, so a pair
// counts more than its 4 (a byte carried as an escape on Linux does too).
size_t Utf8Bytes(wchar_t c) {
  const auto code = static_cast<uint32_t>(c);
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

uint64_t Fnv1a(const auto& units) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const auto unit : units) {
    hash ^= static_cast<uint64_t>(static_cast<std::make_unsigned_t<std::remove_cvref_t<decltype(unit)>>>(unit));
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::wstring Hex(uint64_t value, size_t digits) {
  std::wstring text(digits, L'0');
  for (size_t i = digits; i-- > 0; value >>= 4) text[i] = L"0123456789abcdef"[value & 0xF];
  return text;
}

bool IsHex(std::wstring_view text) {
  return !text.empty() && text.find_first_not_of(L"0123456789abcdef") == std::wstring_view::npos;
}

// The decimal process id at the start of `rest`, ended by '-'; the rest
// after it.
std::optional<uint32_t> CutProcess(std::wstring_view& rest) {
  const size_t digits = rest.find(L'-');
  if (digits == 0 || digits == std::wstring_view::npos || digits > 9) return std::nullopt;
  uint32_t process = 0;
  for (const wchar_t c : rest.substr(0, digits)) {
    if (c < L'0' || c > L'9') return std::nullopt;
    process = process * 10 + static_cast<uint32_t>(c - L'0');
  }
  rest.remove_prefix(digits + 1);
  return process;
}

}  // namespace

std::wstring BesideStem(std::wstring_view targetName) {
  size_t bytes = 0, keep = 0;
  for (; keep < targetName.size() && bytes + Utf8Bytes(targetName[keep]) <= kStemBytes; ++keep)
    bytes += Utf8Bytes(targetName[keep]);
  if (keep == targetName.size()) return std::wstring(targetName);
  while (bytes + 1 + kNameHashDigits > kStemBytes || (keep > 0 && IsHighSurrogate(targetName[keep - 1])))
    bytes -= Utf8Bytes(targetName[--keep]);
  return std::wstring(targetName.substr(0, keep)) + L"~" + Hex(Fnv1a(targetName), kNameHashDigits);
}

std::wstring BesideName(std::wstring_view target, std::wstring_view mark, uint32_t process) {
  const size_t name = target.find_last_of(L"\\/") + 1;
  return std::wstring(target.substr(0, name)) + BesideStem(target.substr(name)) + std::wstring(mark) +
         std::to_wstring(process) + L"-";
}

std::wstring TextHash(std::string_view bytes) { return Hex(Fnv1a(bytes), 16); }

std::wstring BackupPathOf(std::wstring_view temp, std::wstring_view hash) {
  const size_t mark = temp.rfind(kTempMark);
  std::wstring_view rest = temp.substr(mark + kTempMark.size());
  const size_t unique = rest.find(L'-') + 1;
  return std::wstring(temp.substr(0, mark)) + std::wstring(kBackupMark) + std::wstring(rest.substr(0, unique)) +
         std::wstring(hash) + L"-" + std::wstring(rest.substr(unique));
}

std::optional<BesideFile> ParseBesideName(std::wstring_view rest) {
  BesideFile file;
  if (rest.starts_with(kBackupMark)) file.backup = true;
  else if (!rest.starts_with(kTempMark)) return std::nullopt;
  rest.remove_prefix(file.backup ? kBackupMark.size() : kTempMark.size());
  const auto process = CutProcess(rest);
  if (!process) return std::nullopt;
  file.process = *process;
  if (file.backup) {
    const size_t end = rest.find(L'-');
    if (end == std::wstring_view::npos) return std::nullopt;
    file.hash = rest.substr(0, end);
    if (file.hash != kUnknownTextHash && !IsHex(file.hash)) return std::nullopt;
  }
  return file;
}

bool TargetIsWhole(const BesideFile& backup, std::string_view target, std::string_view backupBytes) {
  return target == backupBytes || (backup.hash != kUnknownTextHash && TextHash(target) == backup.hash);
}

}  // namespace zv
