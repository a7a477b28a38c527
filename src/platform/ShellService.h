#pragma once
// Handing files to the shell with a verb.

namespace zv {

class ShellService {
 public:
  virtual ~ShellService() = default;
};

}  // namespace zv
