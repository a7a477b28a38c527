#pragma once
// The INI file of the document benchmarks and of whole-program.sh: 1,000
// sections of 100 keys with comments, CR LF, about 3.5 MB.

#include <string>

namespace zv::bench {

inline constexpr int kBigIniSections = 1000;
inline constexpr int kBigIniKeys = 100;

// "Module0042", "key007": the names the file uses.
std::string BigIniSection(int section);
std::string BigIniKey(int key);

std::string BigIniText();
bool WriteBigIni(const std::string& path);

}  // namespace zv::bench
