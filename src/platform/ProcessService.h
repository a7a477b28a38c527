#pragma once
// Finding, closing, terminating and starting programs.

namespace zv {

class ProcessService {
 public:
  virtual ~ProcessService() = default;
};

}  // namespace zv
