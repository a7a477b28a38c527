#pragma once
// A registry kept in a file in the .reg format (RegFileFormat.h), for hosts
// without a Windows registry, and for tests on every build.

#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "platform/RegistryService.h"

namespace zv {

// The file is read when the registry is first used, and written whole and
// atomically by Flush after changes, so a crash never leaves half a file. A
// file that exists but cannot be read (no plain file among them) or is not
// understood is never written: the registry then stays unusable (RootKey
// gives nullptr, Flush the file) for the service's life. A missing file is
// an empty registry. The file is read and written through `files` (which
// must outlive the service), so whatever stands in front of the file system
// sees it.
std::unique_ptr<RegistryService> NewRegFileRegistryService(FileSystem& files, std::wstring path);

}  // namespace zv
