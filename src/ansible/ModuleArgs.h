#pragma once
// The task's options as Ansible writes them to the arguments file of a
// binary module: one JSON object holding the task's options and Ansible's
// own "_ansible_*" keys.

#include <string>
#include <string_view>
#include <variant>

namespace zv {

struct ModuleArgs {
  std::wstring preset;
  bool catalogue = false;
  std::wstring zarvo = L"zarvo";
  bool strict = true;
  bool journal = true;
  bool undone = false;  // state: undone
  bool checkMode = false;
  bool diff = false;
  bool noLog = false;
};

// The options, or why they are refused (a message for the task's "msg").
std::variant<ModuleArgs, std::string> ParseModuleArgs(std::string_view json);

}  // namespace zv
