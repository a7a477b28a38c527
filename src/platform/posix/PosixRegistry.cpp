#include "platform/HostContext.h"
#include "platform/regstore/RegFileStore.h"
#include "platform/RegistryService.h"

namespace zv {
namespace {

// ZARVO_REGISTRY names the file (relative to the working folder); without
// it the registry lives beside the program's Config.ini.
std::wstring RegistryFilePath(const HostContext& host) {
  const auto named = host.env().Lookup(L"ZARVO_REGISTRY");
  if (!named || named->empty()) return host.programFolder + L"registry.reg";
  const bool absolute = named->front() == L'/' || named->front() == L'\\';
  return absolute ? *named : host.currentFolder + *named;
}

}  // namespace

std::unique_ptr<RegistryService> NewSystemRegistryService(const HostContext& host) {
  return NewRegFileRegistryService(host.files(), RegistryFilePath(host));
}

}  // namespace zv
