#include <windows.h>

#include <algorithm>

#include "platform/HostContext.h"
#include "platform/RegistryService.h"
#include "platform/win32/OwnedHandles.h"

namespace zv {
namespace {

static_assert(kKeyQueryValue == KEY_QUERY_VALUE && kKeySetValue == KEY_SET_VALUE);
static_assert(kKeyCreateSubKey == KEY_CREATE_SUB_KEY && kKeyEnumerateSubKeys == KEY_ENUMERATE_SUB_KEYS);
static_assert(kKeyRead == KEY_READ && kKeyAllAccess == KEY_ALL_ACCESS);
static_assert(kRegSz == REG_SZ && kRegExpandSz == REG_EXPAND_SZ && kRegBinary == REG_BINARY);
static_assert(kRegDword == REG_DWORD && kRegMultiSz == REG_MULTI_SZ && kRegNone == REG_NONE);

// Lists sub-key or value names by index until the system has no more (or
// fails), with a buffer for the longest name it reported.
template <typename EnumFn>
std::vector<std::wstring> EnumNames(DWORD longest, EnumFn enumAt) {
  std::vector<std::wstring> names;
  std::wstring buffer(longest + 1, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD length = longest + 1;
    if (enumAt(index, buffer.data(), &length) != ERROR_SUCCESS) break;
    names.emplace_back(buffer.data(), length);
  }
  return names;
}

// An open key, closed with the object; a predefined key is used unowned and
// never closed.
class Win32Key final : public RegistryKey {
 public:
  explicit Win32Key(win::OwnedKey key) : owned_(std::move(key)), key_(owned_.get()) {}
  explicit Win32Key(HKEY predefined) : key_(predefined) {}

  std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, uint32_t access) override {
    win::OwnedKey opened;
    if (RegOpenKeyExW(key_, path.c_str(), 0, access, opened.put()) != ERROR_SUCCESS) return nullptr;
    return std::make_unique<Win32Key>(std::move(opened));
  }

  std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) override {
    win::OwnedKey created;
    if (RegCreateKeyExW(key_, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, created.put(), nullptr) !=
        ERROR_SUCCESS)
      return nullptr;
    return std::make_unique<Win32Key>(std::move(created));
  }

  bool DeleteSubKey(const std::wstring& path) override { return RegDeleteKeyW(key_, path.c_str()) == ERROR_SUCCESS; }

  std::optional<std::vector<std::wstring>> SubKeyNames() override {
    DWORD longest = 0;
    if (RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
      return std::nullopt;
    return EnumNames(longest, [&](DWORD index, wchar_t* name, DWORD* length) {
      return RegEnumKeyExW(key_, index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
  }

  std::optional<std::vector<std::wstring>> ValueNames() override {
    DWORD longest = 0;
    if (RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
      return std::nullopt;
    return EnumNames(longest, [&](DWORD index, wchar_t* name, DWORD* length) {
      return RegEnumValueW(key_, index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
  }

  QueryResult QueryValue(const std::wstring& name, uint32_t bufferSize, RegistryValue& value,
                         uint32_t& reportedSize) override {
    value = {};
    // A real buffer even for size 0, so that the call reports data that does
    // not fit instead of only measuring it.
    std::string buffer(std::max<uint32_t>(bufferSize, 1), '\0');
    DWORD type = 0;
    DWORD size = bufferSize;
    const LONG result =
        RegQueryValueExW(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    reportedSize = size;
    if (result == ERROR_MORE_DATA) {
      value.type = type;
      return QueryResult::kMoreData;
    }
    if (result != ERROR_SUCCESS) return QueryResult::kFailed;
    buffer.resize(size);
    value = {type, std::move(buffer)};
    return QueryResult::kOk;
  }

  // For string types the system stores one more character when the data do
  // not end with a zero but a zero character follows them in memory. A
  // non-zero guard after the data keeps the stored size the one given.
  bool SetValue(const std::wstring& name, const RegistryValue& value) override {
    const std::string guarded = value.data + "\xFF\xFF";
    return RegSetValueExW(key_, name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(guarded.data()),
                          static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
  }

  bool DeleteValue(const std::wstring& name) override { return RegDeleteValueW(key_, name.c_str()) == ERROR_SUCCESS; }

 private:
  win::OwnedKey owned_;
  HKEY key_;
};

// The real registry, through the view the system gives this process.
class Win32Registry final : public RegistryService {
 public:
  std::unique_ptr<RegistryKey> RootKey(uint32_t root) override {
    const bool known = std::any_of(std::begin(kRegistryRoots), std::end(kRegistryRoots),
                                   [&](const RegistryRootName& entry) { return entry.key == root; });
    if (!known) return nullptr;
    // Predefined keys are the sign-extended 32-bit numbers.
    const HKEY key = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
    return std::make_unique<Win32Key>(key);
  }

  std::optional<std::wstring> Flush() override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<RegistryService> NewSystemRegistryService(const HostContext&) {
  return std::make_unique<Win32Registry>();
}

}  // namespace zv
