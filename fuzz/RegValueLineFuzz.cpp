// Registry value lines ("Name"="text", "Name"=dword:1, @=hex(2):41,00 ...):
// every line of the input is parsed, and the value it writes survives the
// registry file, byte for byte.

#include "FuzzSupport.h"
#include "interpreter/Registry.h"
#include "platform/regstore/RegFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  using namespace zv::fuzz;
  const std::wstring input = TextOf(BytesOf(data, size));
  RegHive hive;
  const auto key = hive.Root(0x80000001u)->AddSubKey(L"Software");
  for (size_t start = 0; start <= input.size();) {
    const size_t end = std::min(input.find(L'\n', start), input.size());
    const TValueLine line = ParseValueLine(std::wstring_view(input).substr(start, end - start));
    if (IsValidValueName(line.name)) key->SetValue(line.name, line.value);
    start = end + 1;
  }
  RegHive again;
  Require(ParseRegFile(FormatRegFile(hive), again), "a written registry file is not understood");
  const auto reread = RegHive::Find(again.Root(0x80000001u), L"Software");
  Require(reread && reread->values == key->values, "values changed on their way through the file");
  return 0;
}
