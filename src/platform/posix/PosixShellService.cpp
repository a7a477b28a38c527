/*
 * Looks up the verb in a table and starts the matching tool on the file as a detached program. The
 * file name is converted to its native form on the way. A verb without a row yields an empty
 * command, and then nothing is started.
 */
#include "platform/HostFiles.h"
#include "platform/ShellService.h"
#include "platform/posix/PosixShell.h"
#include "platform/posix/PosixSpawn.h"

namespace zv {
namespace {

struct VerbTool {
  const wchar_t* verb;
  const char* tool;
};

constexpr VerbTool kVerbTools[] = {
    {L"", "xdg-open"}, {L"open", "xdg-open"}, {L"edit", "xdg-open"}, {L"explore", "xdg-open"}, {L"print", "lp"},
};

// The parameters are not passed on: neither tool gives them to the program
// that opens the file.
class PosixShellService : public ShellService {
 public:
  void ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring&) override {
    const auto command = ShellCommandOf(verb, file);
    // The table holds bare tool names, so PATH has to be searched. The result is dropped: the
    // caller does not learn whether the tool started.
    if (!command.empty()) SpawnDetached(command, true);
  }
};

}  // namespace

std::vector<std::string> ShellCommandOf(const std::wstring& verb, const std::wstring& file) {
  for (const VerbTool& row : kVerbTools) {
    if (verb != row.verb) continue;
    std::string target = NativePath(file);
    if (!target.empty() && target[0] == '-') target.insert(0, "./");
    return {row.tool, target};
  }
  return {};
}

std::unique_ptr<ShellService> NewSystemShellService() { return std::make_unique<PosixShellService>(); }

}  // namespace zv
