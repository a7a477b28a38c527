#pragma once
// The files a save or copy writes beside its target are named after the
// target and the process that writes them, "<stem><mark><process id>-
// <unique>", so that the next save of the target can tell the leftovers of
// a process that was killed from a save still under way. The stem is the
// target's name, or, for a name so long that the file beside it could not
// be made, the start of it and a hash of the whole name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The new text, renamed over the target once whole; removed by the next
// save when its process is gone. A backup is made under this mark too.
inline constexpr std::wstring_view kTempMark = L".zvtmp-";
// The old text of a file written in place, renamed from its temporary name
// once whole, just before the target is rewritten, and removed once the new
// text is on disk. Its name holds the hash of the new text after the
// process id ("<stem>.zvbak-<process id>-<hash>-<unique>"). A process that
// is gone leaves it to the user when the target is not whole.
inline constexpr std::wstring_view kBackupMark = L".zvbak-";
// The hash of a backup whose writer did not know the new text.
inline constexpr std::wstring_view kUnknownTextHash = L"x";

// The name of the target `targetName` (no folder) that the files beside it
// begin with.
std::wstring BesideStem(std::wstring_view targetName);

// The path before the unique part: "<folder><stem><mark><process id>-".
std::wstring BesideName(std::wstring_view target, std::wstring_view mark, uint32_t process);

// A hash of the bytes as 16 hexadecimal digits (FNV-1a), as a backup's name
// and a snapshot hold it: it tells changed bytes from unchanged ones, not a
// forged file from a real one.
std::wstring TextHash(std::string_view bytes);

// The backup path of a finished temporary copy `temp` of the target, whose
// new text has the hash `hash`.
std::wstring BackupPathOf(std::wstring_view temp, std::wstring_view hash);

struct BesideFile {
  bool backup = false;
  uint32_t process = 0;
  std::wstring hash;  // a backup's: the new text's
};

// What the file beside a target is, given the rest of its name after the
// target's stem; nothing when it is no temporary or backup file.
std::optional<BesideFile> ParseBesideName(std::wstring_view rest);

// Whether the target of a backup left by a process that is gone is whole:
// it holds the backup's bytes (the rewrite had not begun) or the new text
// that the backup's hash names.
bool TargetIsWhole(const BesideFile& backup, std::string_view target, std::string_view backupBytes);

}  // namespace zv
