/*
 * Reads the JSON arguments of the Ansible module into ModuleArgs, or gives the message that says
 * why they are refused. ParseModuleArgs looks up each key in one table, whose setters check the
 * type and store the value. The same table supplies the list of supported options in the error
 * text, so an option is added in one place.
 */
#include "ansible/ModuleArgs.h"

#include <algorithm>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/Text.h"

namespace zv {
namespace {

using Json = nlohmann::json;

// Ansible's own spellings of a boolean option.
std::optional<bool> AsBool(const Json& value) {
  // The number 1 is compared as the text "1" and so means true; 2 matches neither list, and a
  // fraction such as 1.0 is refused before the comparison.
  if (value.is_boolean()) return value.get<bool>();
  static const std::array<std::string, 6> yes{"yes", "true", "on", "1", "y", "t"};
  static const std::array<std::string, 6> no{"no", "false", "off", "0", "n", "f"};
  std::string text;
  if (value.is_string()) text = value.get<std::string>();
  else if (value.is_number_integer()) text = std::to_string(value.get<long long>());
  else return std::nullopt;
  // Goes through unsigned char because tolower is undefined for negative values, which the bytes
  // of non-ASCII text can be.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (std::find(yes.begin(), yes.end(), text) != yes.end()) return true;
  if (std::find(no.begin(), no.end(), text) != no.end()) return false;
  return std::nullopt;
}

std::optional<std::wstring> AsText(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return Utf8ToWide(value.get<std::string>());
}

// The result answers "undone?", as it is stored in ModuleArgs::undone. A value that is not a
// string equals neither word and is refused.
std::optional<bool> AsState(const Json& value) {
  if (value == "applied") return false;
  if (value == "undone") return true;
  return std::nullopt;
}

// Sets the option from its value; false when the value has the wrong type.
using Setter = std::function<bool(ModuleArgs&, const Json&)>;

// Joins a reader to the field it fills; the field's type must match what the reader gives. A value
// that cannot be read leaves the field as it was.
template <typename T>
Setter Set(std::optional<T> (*read)(const Json&), T ModuleArgs::*field) {
  return [read, field](ModuleArgs& args, const Json& value) {
    const std::optional<T> got = read(value);
    if (got) args.*field = *got;
    return got.has_value();
  };
}

struct Option {
  const char* name;
  const char* expected;  // for the message when the type is wrong
  bool own;              // a task option (listed as known), not Ansible's
  Setter set;
};

const std::vector<Option>& Options() {
  static const std::vector<Option> options{
      {"preset", "a string", true, Set(AsText, &ModuleArgs::preset)},
      {"catalogue", "a boolean", true, Set(AsBool, &ModuleArgs::catalogue)},
      {"zarvo", "a string", true, Set(AsText, &ModuleArgs::zarvo)},
      {"strict", "a boolean", true, Set(AsBool, &ModuleArgs::strict)},
      {"journal", "a boolean", true, Set(AsBool, &ModuleArgs::journal)},
      {"state", "applied or undone", true, Set(AsState, &ModuleArgs::undone)},
      {"_ansible_check_mode", "a boolean", false, Set(AsBool, &ModuleArgs::checkMode)},
      {"_ansible_diff", "a boolean", false, Set(AsBool, &ModuleArgs::diff)},
      {"_ansible_no_log", "a boolean", false, Set(AsBool, &ModuleArgs::noLog)},
  };
  return options;
}

std::string KnownOptions() {
  std::string list;
  for (const Option& option : Options())
    if (option.own) list += (list.empty() ? "" : ", ") + std::string(option.name);
  return list;
}

// Ansible's other keys (verbosity, version, temporary folders...) concern
// modules that log or make files of their own.
bool IsAnsibleKey(const std::string& key) { return key.starts_with("_ansible_"); }

}  // namespace

std::variant<ModuleArgs, std::string> ParseModuleArgs(std::string_view json) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
  const Json doc = Json::parse(json, nullptr, false);
  if (doc.is_discarded()) return std::string("the arguments file holds no valid JSON");
  if (!doc.is_object()) return std::string("the arguments file holds no JSON object");
  ModuleArgs args;
  std::string unknown;
  for (const auto& item : doc.items()) {
    const std::string& key = item.key();
    const Json& value = item.value();
    const auto& options = Options();
    const auto option = std::find_if(options.begin(), options.end(), [&](const Option& o) { return key == o.name; });
    if (option == options.end()) {
      // Unknown names are gathered, so that one message lists them together.
      if (!IsAnsibleKey(key)) unknown += (unknown.empty() ? "" : ", ") + key;
      continue;
    }
    if (value.is_null()) continue;  // an option left out in the task
    // A wrong type ends the reading at once, ahead of any report of unknown names: strict set to 2
    // gives "option strict must be a boolean, not 2". Bytes that are not valid UTF-8 are replaced
    // in the message, as dump would otherwise throw.
    if (!option->set(args, value))
      return "option " + key + " must be " + option->expected + ", not " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  if (!unknown.empty()) return "Unsupported parameters for (zarvo_preset) module: " + unknown + ". Supported parameters include: " + KnownOptions() + ".";
  // An empty string counts as missing too.
  if (args.preset.empty()) return std::string("missing required arguments: preset");
  return args;
}

}  // namespace zv
