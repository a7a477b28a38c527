#pragma once
// The switches of the command line, one row each: the start-up walks the
// arguments with them, the usage text is written from them and a mistyped
// switch is told apart by them. The runner has its rows, capture and the
// journal add theirs.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/AppContext.h"
#include "runner/RunOptions.h"

namespace zv {

enum class StartUpResult {
  kShowCatalogue,  // go on with the window (on Linux, the listing)
  kListCatalogue,  // "/list": print the catalogue and end
  kExit,           // presets were applied: end with exit code 0
  kShowUsage,      // "/?": show the usage text and end
};

enum class SwitchValue {
  kNone,      // "/dry": the argument is the spelling
  kJoined,    // "/log=PATH", "/!N": the value follows the spelling in the argument
  kOptional,  // "/undo" or "/undo=ID"
  kPattern,   // "*.zv": no switch, an argument that the pattern matches (letter case aside) and no switch takes
};

class StartUpPass;

// What a switch's handler is given: the walk of the command line, and where
// in it the switch stands.
struct SwitchCall {
  StartUpPass& pass;
  AppContext& app;
  TRunOptions& options;
  const std::vector<std::wstring>& args;
  size_t index;        // the switch's own argument
  std::wstring value;  // what follows its spelling

  std::vector<std::wstring> Rest() const;  // the arguments after it
  // Ends the start-up once presets were applied or checked.
  StartUpResult Done();
};

// A result ends the start-up; nothing goes on with the next argument.
using SwitchHandler = std::function<std::optional<StartUpResult>(SwitchCall& call)>;

struct Switch {
  std::wstring spelling;
  SwitchValue value = SwitchValue::kNone;
  // The walk stops at it: the arguments after it are its own, or not read.
  bool ends = false;
  // A mistyped switch after it stops the run: nothing is applied ("/dry", "/strict").
  bool careful = false;
  // Lines "synopsis\tdescription", "\tdescription" for a line that goes on;
  // empty when another switch's lines tell of it.
  std::wstring usage;
  SwitchHandler run;  // empty: the switch is read by another one
};

// A switch that the rest of the command line belongs to and that ends the
// start-up (the capture of a preset). `run` writes what it has to say and
// returns false when it failed; `dryRun` is set when "/dry" came before it.
Switch WholeLineSwitch(
    std::wstring spelling, std::wstring usage,
    std::function<bool(AppContext& app, const std::wstring& value, const std::vector<std::wstring>& rest, bool dryRun)>
        run);

// The row that takes `arg`, its value in `value`; patterns only where no
// switch takes it. nullptr: no switch.
const Switch* FindSwitch(const std::vector<Switch>& switches, const std::wstring& arg, std::wstring& value);

// The text "/?" shows: a line or more for each row, in the rows' order.
std::wstring UsageText(const std::vector<Switch>& switches);

// What the arguments up to the end of the switches hold that no switch takes:
// a line for standard error each, naming the nearest switch where one is
// close, and whether a careful switch came before one.
struct SwitchCheck {
  std::wstring said;
  bool refused = false;
};
SwitchCheck CheckSwitches(const std::vector<Switch>& switches, const std::vector<std::wstring>& args);

}  // namespace zv
