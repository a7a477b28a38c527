#pragma once
// Replacing a file's contents on Windows as a save does: the new contents
// go to a file beside the target that is renamed over it once whole, so a
// full disk or a crash leaves the old file whole. A file with more than one
// name would lose the others to a rename: it is written in place instead,
// after a backup copy beside it that a crash leaves behind.

#include <functional>
#include <string>
#include <string_view>

namespace zv {

// The path of a new temporary file beside `target` (not made yet); the
// temporary files of processes that are gone are removed first.
std::wstring TempPathBeside(const std::wstring& target);

// Removes a temporary file whatever attributes a copy gave it.
void RemoveTemp(const std::wstring& temp);

// True when the file has other names (hard links) that a rename would split
// from it.
bool HasOtherNames(const std::wstring& path);

// Copies `target` aside, then lets `write` rewrite it in place; the copy
// goes when that succeeded and is copied back when it failed. `newHash` is
// the TextHash of what `write` writes, or kUnknownTextHash.
bool WriteInPlace(const std::wstring& target, std::wstring_view newHash, const std::function<bool()>& write);

}  // namespace zv
