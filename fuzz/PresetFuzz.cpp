// A preset applied in a throw-away folder: the input is the preset file,
// applied as `zarvo /A` applies one, with the program and working folder in
// a sandbox that holds a fresh copy of the demo catalogue's sandbox every
// time. Landlock keeps every file operation inside it (FuzzSupport.h); an
// empty environment keeps %NAME% from naming anything else, and a clock
// that does not wait makes "#wait" free. The registry is the file registry
// in the sandbox; processes, message boxes and the shell are fakes, so no
// program is started and no question waits for an answer.

#include <memory>

#include "FuzzSupport.h"
#include "config/Catalogue.h"
#include "config/MainConfiguration.h"
#include "interpreter/ApplicationDriver.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/HostFiles.h"
#include "platform/ProcessService.h"
#include "platform/regstore/RegFileStore.h"
#include "platform/ShellService.h"
#include "platform/Text.h"
#include "support/Fakes.h"

namespace zv::fuzz {
namespace {

const Sandbox* sandbox = nullptr;

void ApplyInSandbox(std::string_view preset) {
  sandbox->Reset();
  const std::wstring path = sandbox->Folder() + L"preset.zv";
  Require(WriteFileAtomic(path, preset), "the preset could not be written");
  static const MapEnvironment noVariables;
  test::FakeClock clock;
  const auto registry = NewRegFileRegistryService(SystemFileSystem(), sandbox->Folder() + L"registry.reg");
  // Every program named is running until it is asked to close or
  // terminated; starting it makes it run again.
  test::FakeProcessService processes(clock);
  processes.everyProgramRuns = true;
  test::FakeDialogService dialogs;
  test::FakeShellService shell;
  AppContext app(HostContext{sandbox->Folder(), sandbox->Folder(), &noVariables});
  app.Services = {&clock, &dialogs, registry.get(), &processes, &shell};
  app.MainSettings = NewEmptyMainSettings(app.Host);
  ApplyPreset(app, LoadPreset(app.Host, path, NewEmptyCategory(app.Host)));
}

}  // namespace
}  // namespace zv::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace zv::fuzz;
  static const Sandbox made;
  sandbox = &made;
  ConfineTo(made, std::vector<std::string>(*argv + 1, *argv + *argc));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::ApplyInSandbox(zv::fuzz::BytesOf(data, size));
  return 0;
}
