/*
 * Generates the benchmark INI text from section and key numbers alone, whole in memory, and then
 * writes it in one go. The text takes its names from the same two functions that callers use, so a
 * caller can address an existing key without parsing the file.
 */
#include "BigIni.h"

#include <cstdio>
#include <fstream>

namespace zv::bench {

std::string BigIniSection(int section) {
  char name[16];
  std::snprintf(name, sizeof name, "Module%04d", section);
  return name;
}

std::string BigIniKey(int key) {
  char name[16];
  std::snprintf(name, sizeof name, "key%03d", key);
  return name;
}

// Every section: a comment, the header, 100 keys with a comment after the
// first half, and a blank line.
std::string BigIniText() {
  std::string text = "; Settings of 1,000 modules, made for the benchmarks.\r\n\r\n";
  // The longest line pair, for section 999, takes 47 characters, well inside the buffer.
  char line[96];
  for (int s = 0; s < kBigIniSections; ++s) {
    std::snprintf(line, sizeof line, "; Module %d: generated options\r\n[%s]\r\n", s, BigIniSection(s).c_str());
    text += line;
    for (int k = 0; k < kBigIniKeys; ++k) {
      if (k == kBigIniKeys / 2) text += "; the second half of the options\r\n";
      std::snprintf(line, sizeof line, "%s=value %04d.%03d of the module\r\n", BigIniKey(k).c_str(), s, k);
      text += line;
    }
    text += "\r\n";
  }
  return text;
}

bool WriteBigIni(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << BigIniText();
  // Flushing before the test makes an error in writing the buffered rest count as well.
  return static_cast<bool>(out.flush());
}

}  // namespace zv::bench
