/*
 * Finds a running program by its path, asks it to close, watches or ends it, and starts new ones.
 * FindProcessByPath yields an id from a snapshot, and that id is what RequestClose and
 * OpenProcessHandle take. Paths are compared in drive form, so a kernel device path is first
 * translated with the help of DeviceOfDrive.
 */
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <tlhelp32.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/CommandLine.h"
#include "platform/ProcessPaths.h"
#include "platform/ProcessService.h"
#include "platform/win32/OwnedHandles.h"
#include "platform/win32/Win32DriveDevices.h"

namespace zv {
namespace {

// SYNCHRONIZE is for the wait in HasEnded, PROCESS_TERMINATE for Terminate.
constexpr DWORD kCloseRights = SYNCHRONIZE | PROCESS_TERMINATE;
constexpr DWORD kQueryRights = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
constexpr DWORD kPathCapacity = MAX_PATH;

using UniqueHandle = win::OwnedHandle;

class Win32ProcessHandle : public ProcessHandle {
 public:
  explicit Win32ProcessHandle(UniqueHandle process) : process_(std::move(process)) {}
  // A process handle becomes signalled when the process ends; a time-out of 0 only polls it.
  bool HasEnded() override { return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; }
  // TerminateProcess returns before the process is gone, so HasEnded may still say false right
  // after.
  void Terminate() override { TerminateProcess(process_.get(), 0); }

 private:
  UniqueHandle process_;
};

// The main module's path; when that is not a drive path, the image file name
// turned from its kernel device form into one.
std::wstring ExecutablePath(HANDLE process) {
  wchar_t path[kPathCapacity];
  const DWORD length = GetModuleFileNameExW(process, nullptr, path, kPathCapacity);
  // A failed call (length 0) and a network path both lack the colon and fall through to the image
  // name.
  if (length >= 2 && path[1] == L':') return std::wstring(path, length);
  const DWORD imageLength = GetProcessImageFileNameW(process, path, kPathCapacity);
  return DevicePathToDosPath(std::wstring_view(path, imageLength), DeviceOfDrive);
}

bool HasPath(const PROCESSENTRY32W& entry, const std::wstring& path, const std::wstring& fileName) {
  // The file name is compared first, so that only processes with a matching name are opened. One
  // that cannot be opened counts as no match.
  if (!SameProcessPath(entry.szExeFile, fileName)) return false;
  const UniqueHandle process(OpenProcess(kQueryRights, FALSE, entry.th32ProcessID));
  return process && SameProcessPath(ExecutablePath(process.get()), path);
}

struct CloseRequest {
  DWORD id;
  UINT timeout;
};

BOOL CALLBACK SendCloseToWindow(HWND window, LPARAM context) {
  const auto& request = *reinterpret_cast<const CloseRequest*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // The time-out holds for each window, so a process with three hanging windows can take three
  // times as long.
  if (owner == request.id) SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL, request.timeout, nullptr);
  // TRUE keeps the enumeration going, as a process may own several top-level windows.
  return TRUE;
}

class Win32ProcessService : public ProcessService {
 public:
  ProcessId FindProcessByPath(const std::wstring& path) override {
    // A snapshot, like a file, is INVALID_HANDLE_VALUE when it fails.
    const win::OwnedFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return kNoProcess;
    const std::wstring fileName = ProcessFileName(path);
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is filled in.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
      if (HasPath(entry, path, fileName)) return entry.th32ProcessID;
    return kNoProcess;
  }

  std::unique_ptr<ProcessHandle> OpenProcessHandle(ProcessId id) override {
    UniqueHandle process(OpenProcess(kCloseRights, FALSE, id));
    if (!process) return nullptr;
    return std::make_unique<Win32ProcessHandle>(std::move(process));
  }

  // A negative wait is the system's infinite time-out.
  void RequestClose(ProcessId id, int32_t waitMilliseconds) override {
    CloseRequest request{id, static_cast<UINT>(waitMilliseconds < 0 ? INFINITE : waitMilliseconds)};
    // EnumWindows returns only after the last callback, so a pointer to the local request stays
    // valid throughout.
    EnumWindows(SendCloseToWindow, reinterpret_cast<LPARAM>(&request));
  }

  bool StartProgram(const std::wstring& program, const std::wstring& parameters) override {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, so it gets a string of its own.
    std::wstring commandLine = BuildCommandLine(program, parameters);
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
      return false;
    // Closing these handles does not end the new program; it only gives up this process's hold on
    // it.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
  }
};

}  // namespace

std::optional<std::wstring> DeviceOfDrive(wchar_t drive) {
  // QueryDosDeviceW wants `C:` without a trailing backslash.
  const wchar_t name[] = {drive, L':', L'\0'};
  wchar_t device[kPathCapacity];
  if (!QueryDosDeviceW(name, device, kPathCapacity)) return std::nullopt;
  // The call fills in a list of zero-terminated strings; the first, taken here, is the current
  // mapping.
  return std::wstring(device);
}

std::unique_ptr<ProcessService> NewSystemProcessService() { return std::make_unique<Win32ProcessService>(); }

}  // namespace zv
