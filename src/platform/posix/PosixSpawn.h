#pragma once
// Starting programs on Linux without a shell and without leaving children.

#include <string>
#include <vector>

namespace zv {

// Starts args[0] with the arguments args (args[0] is also the program's own
// name), searching PATH only when `searchPath`. The program runs as the child
// of a short-lived intermediate process, so init adopts it: it keeps running
// after this program ends and never waits as our zombie. It gets its own
// session, reads its standard input from /dev/null, inherits no other open
// file but standard output and error, and starts with default signal
// handling. True when the program was executed.
bool SpawnDetached(const std::vector<std::string>& args, bool searchPath);

}  // namespace zv
