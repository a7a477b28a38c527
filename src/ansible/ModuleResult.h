#pragma once
// What the task reports to Ansible, from the run's JSON report: "changed"
// only when something changed on disk or in the registry (or would, in check
// mode), "failed" with a "msg" naming the preset and the failing section,
// and in diff mode the changes.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "ansible/ModuleArgs.h"

namespace zv {

// What the rules need besides the report.
struct RunFacts {
  int exitCode = 0;
  std::wstring currentFolder;  // where a relative preset file was looked for
  std::wstring programPath;    // the program whose catalogue was used
  nlohmann::json diff;         // the changes as Ansible's diff (ModuleDiff)
};

// The run report's text as JSON (not an object when it is none). The
// report writes a byte of a Linux path that is no UTF-8 as a lone surrogate
// escape ("\udcff"), which is no JSON text; it is read as U+FFFD.
nlohmann::json ParseReport(std::string_view text);

nlohmann::json ApplyResult(const ModuleArgs& args, const nlohmann::json& report, const RunFacts& facts);

// "state: undone" with no application of the preset left to take back.
nlohmann::json NothingToUndo(const ModuleArgs& args);

// A task that could not run at all.
nlohmann::json FailedResult(const std::string& msg);

// The result as one line of JSON; bytes that are no UTF-8 become U+FFFD.
std::string ResultText(const nlohmann::json& result);

}  // namespace zv
