#pragma once
// Message boxes shown by dialog sections.

namespace zv {

class DialogService {
 public:
  virtual ~DialogService() = default;
};

}  // namespace zv
