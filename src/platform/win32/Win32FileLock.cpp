#include <windows.h>

#include <map>
#include <mutex>

#include "platform/HostFiles.h"
#include "platform/win32/OwnedHandles.h"
#include "platform/win32/Win32PlainFile.h"

namespace zv {
namespace {

// The lock file is opened with no sharing, so a second opener waits; it
// goes with its last handle, so a run that was killed leaves none.
constexpr wchar_t kLockSuffix[] = L".zvlock";

// One open of the lock file per process, counted, so that locks of one
// process on one file nest instead of waiting for each other.
struct HeldFile {
  win::OwnedFile file;
  int holders = 0;
};

std::mutex heldMutex;
std::map<std::wstring, HeldFile>& HeldFiles() {
  static std::map<std::wstring, HeldFile> held;
  return held;
}

class LockFileLock : public FileLock {
 public:
  explicit LockFileLock(std::wstring key) : key_(std::move(key)) {}
  ~LockFileLock() override {
    const std::lock_guard guard(heldMutex);
    const auto found = HeldFiles().find(key_);
    if (found != HeldFiles().end() && --found->second.holders == 0) HeldFiles().erase(found);
  }
  LockFileLock(const LockFileLock&) = delete;
  LockFileLock& operator=(const LockFileLock&) = delete;

 private:
  std::wstring key_;
};

// The same file under the spellings one process is likely to use.
std::wstring KeyOf(const std::wstring& path) {
  const std::wstring native = NativePath(path);
  std::wstring full(GetFullPathNameW(native.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD n = full.empty() ? 0 : GetFullPathNameW(native.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  full = n > 0 && n < full.size() ? full.substr(0, n) : native;
  CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  return full;
}

std::unique_ptr<FileLock> HoldingNothing() { return std::make_unique<FileLock>(); }

// Opening fails with a sharing violation while another process holds the
// lock file, and with access denied while its last holder closes it.
bool HeldElsewhere(DWORD error, const std::wstring& lockPath) {
  if (error == ERROR_SHARING_VIOLATION) return true;
  return error == ERROR_ACCESS_DENIED && GetFileAttributesW(lockPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::unique_ptr<FileLock> LockForChange(const std::wstring& path, int waitMilliseconds) {
  if (IsDevicePath(path) || !FileExists(path)) return HoldingNothing();
  const std::wstring key = KeyOf(path + kLockSuffix);
  {
    const std::lock_guard guard(heldMutex);
    if (const auto found = HeldFiles().find(key); found != HeldFiles().end()) {
      ++found->second.holders;
      return std::make_unique<LockFileLock>(key);
    }
  }
  const std::wstring lockPath = NativePath(path + kLockSuffix);
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(waitMilliseconds);
  for (;;) {
    win::OwnedFile file(CreateFileW(lockPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                    nullptr));
    if (file.valid()) {
      const std::lock_guard guard(heldMutex);
      HeldFiles().emplace(key, HeldFile{std::move(file), 1});
      return std::make_unique<LockFileLock>(key);
    }
    // A folder where no lock file can be made holds nothing to wait for.
    if (!HeldElsewhere(GetLastError(), lockPath)) return HoldingNothing();
    if (GetTickCount64() >= deadline) return nullptr;
    Sleep(10);
  }
}

}  // namespace zv
