#pragma once
// A registry that changes nothing below it: new keys, deleted keys and
// value changes are kept in memory in front of the registry it wraps, and
// every read sees them first. Paths are "ROOT\key\sub" with the root's long
// name.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/RegistryService.h"

namespace zv {

class OverlayRegistry : public RegistryService {
 public:
  explicit OverlayRegistry(RegistryService& inner) : inner_(inner) {}

  std::unique_ptr<RegistryKey> RootKey(uint32_t root) override;
  // Nothing below is ever changed, so the registry below has nothing to
  // write: it only tells, as in a real run, when its file cannot be read.
  std::optional<std::wstring> Flush() override { return inner_.Flush(); }

  struct KeyState {
    bool exists = true;
    bool hidesInner = false;  // deleted here once: nothing below shows through
    std::wstring name;        // the last name of a key made here, as written
    // Value name folded -> name as written and value; nothing when deleted.
    std::map<std::wstring, std::pair<std::wstring, std::optional<RegistryValue>>> values;
  };
  // Keys by folded path.
  std::map<std::wstring, KeyState> keys;
  RegistryService& inner_;

  // The overlay's state of a key, or nullptr when the registry below decides;
  // a key below a deleted one reads as deleted.
  const KeyState* Find(const std::wstring& foldedPath) const;
};

}  // namespace zv
