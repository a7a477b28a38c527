// The .reg file reader of the file registry on any bytes: a file it
// understands is written back as a file it understands again, and writing
// that one gives the same bytes.

#include "FuzzSupport.h"
#include "platform/regstore/RegFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  using namespace zv::fuzz;
  RegHive hive;
  if (!ParseRegFile(BytesOf(data, size), hive)) return 0;
  const std::string written = FormatRegFile(hive);
  RegHive again;
  Require(ParseRegFile(written, again), "a written registry file is not understood");
  Require(FormatRegFile(again) == written, "a registry file written twice differs");
  return 0;
}
