#pragma once
// The registry that registry sections change.

namespace zv {

class RegistryService {
 public:
  virtual ~RegistryService() = default;
};

}  // namespace zv
