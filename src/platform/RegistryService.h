#pragma once
// The registry that registry sections change: the Windows registry, or on
// Linux a registry kept in a .reg file. Keys, values and access rights behave
// as the Windows registry API has them; value data are raw bytes (strings are
// UTF-16LE on every build).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct HostContext;

// Predefined keys, numbered as Windows numbers them.
struct RegistryRootName {
  const wchar_t* longName;
  const wchar_t* shortName;
  uint32_t key;
};
inline constexpr RegistryRootName kRegistryRoots[] = {
    {L"HKEY_CLASSES_ROOT", L"HKCR", 0x80000000u},     {L"HKEY_CURRENT_USER", L"HKCU", 0x80000001u},
    {L"HKEY_LOCAL_MACHINE", L"HKLM", 0x80000002u},    {L"HKEY_USERS", L"HKU", 0x80000003u},
    {L"HKEY_PERFORMANCE_DATA", L"HKPD", 0x80000004u}, {L"HKEY_CURRENT_CONFIG", L"HKCC", 0x80000005u},
    {L"HKEY_DYN_DATA", L"HKDD", 0x80000006u},
};

// The entry whose long or short name is `name`, letters a-z taken as
// capitals; nullptr for any other name.
const RegistryRootName* FindRegistryRoot(std::wstring_view name);

// Access rights, as the Windows registry numbers them.
inline constexpr uint32_t kKeyQueryValue = 0x0001;
inline constexpr uint32_t kKeySetValue = 0x0002;
inline constexpr uint32_t kKeyCreateSubKey = 0x0004;
inline constexpr uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr uint32_t kKeyRead = 0x20019;
inline constexpr uint32_t kKeyWrite = kKeyRead | kKeySetValue | kKeyCreateSubKey;  // 0x2001F
inline constexpr uint32_t kKeyAllAccess = 0xF003F;

// Value types.
inline constexpr uint32_t kRegNone = 0;
inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
inline constexpr uint32_t kRegMultiSz = 7;

struct RegistryValue {
  uint32_t type = kRegNone;
  std::string data;  // raw bytes
  bool operator==(const RegistryValue&) const = default;
};

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1.
int HexDigitValue(wchar_t c);

// A REG_SZ value: the UTF-16LE text and its terminating zero.
RegistryValue StringValue(std::wstring_view text);
// A REG_DWORD value: four bytes, little-endian.
RegistryValue DwordValue(uint32_t number);

enum class QueryResult { kOk, kMoreData, kFailed };

// An open key; destroying it closes it. Key paths are relative to this key,
// use '\' and may end with one; an empty path names this key itself. Value
// name "" is the key's default value. Names compare without letter case and
// keep the case they were created with. Every call fails on a key that has
// been deleted meanwhile.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;

  // The sub-key `path` with the given access rights; nullptr when it does
  // not exist or the rights are refused.
  virtual std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, uint32_t access) = 0;
  // Opens `path`, creating it and any missing parents (needs
  // kKeyCreateSubKey on this key), with kKeyAllAccess, no options and no
  // class; nullptr on failure.
  virtual std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) = 0;
  // Deletes the sub-key `path`, which must have no sub-keys itself.
  virtual bool DeleteSubKey(const std::wstring& path) = 0;
  // The names of the sub-keys / values, in the registry's order; nothing
  // when they cannot be listed.
  virtual std::optional<std::vector<std::wstring>> SubKeyNames() = 0;
  virtual std::optional<std::vector<std::wstring>> ValueNames() = 0;

  // Reads value `name` with room for `bufferSize` bytes. kOk: `value` holds
  // its type and data. kMoreData: the data did not fit; `value.type` holds
  // the type, `value.data` is empty and `reportedSize` the size it needs.
  // kFailed: there is no such value or it cannot be read; `value` is empty.
  virtual QueryResult QueryValue(const std::wstring& name, uint32_t bufferSize, RegistryValue& value,
                                 uint32_t& reportedSize) = 0;
  // Needs kKeySetValue.
  virtual bool SetValue(const std::wstring& name, const RegistryValue& value) = 0;
  virtual bool DeleteValue(const std::wstring& name) = 0;
};

class RegistryService {
 public:
  virtual ~RegistryService() = default;
  // The predefined key `root` (a key of kRegistryRoots) with every right;
  // nullptr for any other number or when the registry cannot be used.
  virtual std::unique_ptr<RegistryKey> RootKey(uint32_t root) = 0;
  // Called after each registry command: makes its changes last. The Windows
  // registry needs nothing; the file registry writes its file here. Gives
  // the file registry's file when the command failed on it: the file could
  // not be read (so nothing could be changed) or written. Nothing when the
  // command's changes last.
  virtual std::optional<std::wstring> Flush() = 0;
};

// The system's registry: on Windows the real one; on Linux the .reg file
// named by ZARVO_REGISTRY, else registry.reg in the program folder.
std::unique_ptr<RegistryService> NewSystemRegistryService(const HostContext& host);

// A key path "ROOT\rest" split at its first backslash: the root it names
// (nullptr for none) and the rest ("" for the root itself).
struct RegistryPath {
  const RegistryRootName* root;
  std::wstring rest;
};
RegistryPath SplitRegistryPath(std::wstring_view path);

// Opens "ROOT\key\sub" with `access`; nullptr when it is missing.
std::unique_ptr<RegistryKey> OpenRegistryPath(RegistryService& registry, const std::wstring& path, uint32_t access);

// A whole value, however long, asked for first with room for `firstSize`
// bytes; nothing when it is missing or unreadable.
std::optional<RegistryValue> ReadRegValue(RegistryKey& key, const std::wstring& name, uint32_t firstSize = 0);

}  // namespace zv
