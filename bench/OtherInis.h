#pragma once
// The other INI libraries once on one file, so a script can time and
// measure them as whole processes beside zarvo.

namespace zv::bench {

// inih parses the file, handing each key to a handler that counts; returns
// inih's result (0 when the whole file was read).
int InihParse(const char* path);
// SimpleIni loads the file and saves it back in place.
bool SimpleIniLoadSave(const char* path);

}  // namespace zv::bench
