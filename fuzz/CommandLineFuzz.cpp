// The command-line splitter on any text. Without quotes, the arguments are
// the runs of non-blank characters: none holds a blank, none is empty, and
// splitting them joined again by one blank gives them back.

#include <algorithm>

#include "FuzzSupport.h"
#include "runner/StartUp.h"
#include "foundation/TextUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  using namespace zv::fuzz;
  const std::wstring raw = TextOf(BytesOf(data, size));
  const std::vector<std::wstring> args = SplitCommandLine(raw);
  Require(args.size() <= raw.size(), "more arguments than characters");
  if (raw.find(L'"') != std::wstring::npos) return 0;
  std::wstring joined;
  for (const std::wstring& arg : args) {
    Require(!arg.empty() && std::none_of(arg.begin(), arg.end(), IsBlankChar),
            "an argument without quotes is empty or holds a blank");
    joined += (joined.empty() ? L"" : L" ") + arg;
  }
  Require(SplitCommandLine(joined) == args, "joined arguments split differently");
  return 0;
}
