#pragma once
// The files the engine reads and writes on Windows are files on a disk. A
// device ("\\.\" paths, and NUL, CON, COM1 ... in any folder and with any
// extension) is refused before it is opened, as reading a console would
// wait for input; a handle that turns out to be no disk file (a pipe) is
// refused once open.

#include <windows.h>

#include <string>

namespace zv {

bool IsDevicePath(const std::wstring& path);

inline bool IsDiskFile(HANDLE file) { return GetFileType(file) == FILE_TYPE_DISK; }

}  // namespace zv
