#pragma once
// Registry keys that tell a watcher of each change before they make it, for
// the wrappers that must see every registry step (the change recorder of a
// report, the journal). Paths are "ROOT\key\sub" with the root's long name.

#include <memory>
#include <optional>
#include <string>

#include "platform/RegistryService.h"

namespace zv {

class RegistryWatcher {
 public:
  virtual ~RegistryWatcher() = default;
  // Each key of a CreateKey path in turn, existing or not.
  virtual void BeforeKeyCreated(const std::wstring& path) = 0;
  virtual void BeforeKeyDeleted(const std::wstring& path) = 0;
  virtual void BeforeValueChange(const std::wstring& path, const std::wstring& name) = 0;
};

// The predefined key `root` of `inner`, wrapped so that the watcher hears of
// every change made through it and the keys opened from it.
std::unique_ptr<RegistryKey> WatchedRootKey(RegistryService& inner, uint32_t root, RegistryWatcher& watcher);


}  // namespace zv
