#include "config/MainConfiguration.h"

namespace zv {

std::shared_ptr<TMainSettings> NewEmptyMainSettings(const HostContext& host) {
  auto settings = std::make_shared<TMainSettings>();
  settings->Configuration.DefaultDirectory = host.programFolder;
  return settings;
}

}  // namespace zv
