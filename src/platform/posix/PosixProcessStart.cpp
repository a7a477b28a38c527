/*
 * Sends usage text to standard output; preparing the process does nothing.
 */
#include "platform/Console.h"
#include "platform/ProcessStart.h"

namespace zv {

void ShowUsage(const wchar_t* text) { WriteStdout(text); }

void PrepareProcess() {}

}  // namespace zv
