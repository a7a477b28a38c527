#pragma once
// Environment variables reach the core through this interface, so tests can
// give a preset a controlled environment.

#include <map>
#include <optional>
#include <string>

namespace zv {

class Environment {
 public:
  virtual ~Environment() = default;
  // The value of variable `name`, or nothing when it is not set. Names match
  // the way the host matches them (without letter case on Windows).
  virtual std::optional<std::wstring> Lookup(const std::wstring& name) const = 0;
};

// The process's own environment.
const Environment& SystemEnvironment();

// A fixed set of variables, for tests and sandboxes.
class MapEnvironment : public Environment {
 public:
  MapEnvironment() = default;
  explicit MapEnvironment(std::map<std::wstring, std::wstring> vars) : vars_(std::move(vars)) {}
  void Set(const std::wstring& name, const std::wstring& value) { vars_[name] = value; }
  std::optional<std::wstring> Lookup(const std::wstring& name) const override;

 private:
  std::map<std::wstring, std::wstring> vars_;
};

}  // namespace zv
