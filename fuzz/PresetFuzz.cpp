// A preset applied in a throw-away folder: the input is the preset file,
// applied as `zarvo /A` applies one, with the program and working folder in
// a sandbox that holds a fresh copy of the demo catalogue's sandbox every
// time. Landlock keeps every file operation inside it (FuzzSupport.h); an
// empty environment keeps %NAME% from naming anything else, and a clock
// that does not wait makes "#wait" free.

#include <memory>

#include "FuzzSupport.h"
#include "config/Catalogue.h"
#include "config/MainConfiguration.h"
#include "engine/ApplicationDriver.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace zv::fuzz {
namespace {

class NoWaitClock : public Clock {
 public:
  void Sleep(uint32_t milliseconds) override { now_ += milliseconds; }
  uint64_t NowMilliseconds() override { return now_; }

 private:
  uint64_t now_ = 0;
};

const Sandbox* sandbox = nullptr;

void ApplyInSandbox(std::string_view preset) {
  sandbox->Reset();
  const std::wstring path = sandbox->Folder() + L"preset.zv";
  Require(WriteFileAtomic(path, preset), "the preset could not be written");
  static const MapEnvironment noVariables;
  NoWaitClock clock;
  AppContext app(HostContext{sandbox->Folder(), sandbox->Folder(), &noVariables});
  app.Services.clock = &clock;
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
