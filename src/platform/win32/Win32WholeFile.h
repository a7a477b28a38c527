#pragma once
// Reads a whole file into a buffer of any kind: `resize(bytes, n)` gives it
// n bytes (keeping the first ones), data() and size() reach them.

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/HostFiles.h"
#include "platform/win32/OwnedHandles.h"
#include "platform/win32/Win32PlainFile.h"

namespace zv {

template <class Buffer, class Resize>
ReadResult ReadWholeFileInto(const std::wstring& path, Buffer& bytes, Resize resize) {
  resize(bytes, 0);
  if (IsDevicePath(path)) return ReadResult::kUnreadable;
  const std::wstring native = NativePath(path);
  // Readers may share the file, a writer may not: the text must not change
  // while it is read.
  win::OwnedFile file(
      CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    // Asked only now: every question to the file system is a round trip
    // under Wine, and a catalogue reads thousands of files.
    const DWORD attrs = GetFileAttributesW(native.c_str());
    const bool missing = attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY);
    return missing ? ReadResult::kMissing : ReadResult::kUnreadable;
  }
  if (!IsDiskFile(file.get())) return ReadResult::kUnreadable;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) return ReadResult::kUnreadable;
  resize(bytes, static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + done, chunk, &read, nullptr)) {
      resize(bytes, 0);
      return ReadResult::kUnreadable;
    }
    if (read == 0) break;
    done += read;
  }
  resize(bytes, done);
  return ReadResult::kOk;
}

}  // namespace zv
