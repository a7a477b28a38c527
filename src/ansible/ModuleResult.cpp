#include "ansible/ModuleResult.h"

#include <cctype>
#include <optional>

#include "platform/Text.h"

namespace zv {
namespace {

using Json = nlohmann::json;

std::string Utf8(const std::wstring& text) { return WideToUtf8(text); }

// The outcomes the report counts as failed.
bool FailedOutcome(const Json& outcome) {
  return outcome == "failed" || outcome == "not implemented" || outcome == "forbidden";
}

// Why the named preset did not run: the run skips a preset file that does
// not exist before anything of it runs, so the report then lists none.
std::string NotRun(const ModuleArgs& args, const Json& report, const RunFacts& facts) {
  const std::string preset = Utf8(args.preset);
  if (report["presets"].empty()) {
    if (args.catalogue) return "preset '" + preset + "' not found in the catalogue of " + Utf8(facts.programPath);
    return "preset file '" + preset + "' not found (a relative path is taken from " + Utf8(facts.currentFolder) + ")";
  }
  for (const Json& p : report["presets"])
    if (!p["readable"].get<bool>()) return "preset file '" + p["file"].get<std::string>() + "' cannot be read";
  return {};
}

std::string FailedSection(const ModuleArgs& args, const Json& report) {
  for (const Json& p : report["presets"])
    for (const Json& section : p["sections"])
      if (FailedOutcome(section["outcome"]))
        return "preset '" + Utf8(args.preset) + "': section [" + section["name"].get<std::string>() + "] " +
               section["outcome"].get<std::string>();
  return "preset '" + Utf8(args.preset) + "': the run failed (a log or the journal could not be written)";
}

// The UTF-16 unit of the escape "\uXXXX" at `at`, if there is one.
std::optional<unsigned> EscapedUnit(std::string_view text, size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  unsigned unit = 0;
  for (size_t i = at + 2; i < at + 6; ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    unit = unit * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return unit;
}

bool IsHigh(std::optional<unsigned> unit) { return unit && *unit >= 0xD800 && *unit < 0xDC00; }
bool IsLow(std::optional<unsigned> unit) { return unit && *unit >= 0xDC00 && *unit < 0xE000; }

std::string LoneSurrogatesReplaced(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto unit = EscapedUnit(text, i);
    if (IsHigh(unit) && IsLow(EscapedUnit(text, i + 6))) {
      out.append(text.substr(i, 12));
      i += 11;
    } else if (IsHigh(unit) || IsLow(unit)) {
      out += "\\ufffd";
      i += 5;
    } else {
      out += text[i];
      if (text[i] == '\\' && i + 1 < text.size()) out += text[++i];  // an escaped backslash is no escape's start
    }
  }
  return out;
}

}  // namespace

Json ParseReport(std::string_view text) { return Json::parse(LoneSurrogatesReplaced(text), nullptr, false); }

Json ApplyResult(const ModuleArgs& args, const Json& report, const RunFacts& facts) {
  Json result{{"changed", report["changed"].get<bool>()}, {"failed", false}};
  if (!args.noLog) result["report"] = report;
  if (args.diff && report["changed"].get<bool>()) result["diff"] = facts.diff;
  std::string msg = args.undone ? std::string() : NotRun(args, report, facts);
  if (msg.empty() && (facts.exitCode != 0 || (args.strict && report["failed"].get<bool>())))
    msg = FailedSection(args, report);
  if (!msg.empty()) {
    result["failed"] = true;
    result["msg"] = msg;
  }
  return result;
}

Json NothingToUndo(const ModuleArgs& args) {
  return {{"changed", false}, {"failed", false},
          {"msg", "no application of preset '" + Utf8(args.preset) + "' to undo"}};
}

Json FailedResult(const std::string& msg) { return {{"changed", false}, {"failed", true}, {"msg", msg}}; }

std::string ResultText(const Json& result) {
  return result.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace zv
