/*
 * Writes wide text as UTF-8 straight to the standard descriptors, and sends standard output to
 * standard error while a StdoutToStderr object lives.
 */
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/Console.h"
#include "platform/Text.h"

namespace zv {
namespace {

void WriteFd(int fd, const std::wstring& text) {
  const std::string bytes = WideToUtf8(text);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal can interrupt the call before any byte is written; a short write goes on from
    // `done`.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

void WriteStdout(const std::wstring& text) { WriteFd(STDOUT_FILENO, text); }
void WriteStderr(const std::wstring& text) { WriteFd(STDERR_FILENO, text); }

bool IsInteractiveTerminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO); }


// saved_ is set before dup2 replaces the descriptor it copies.
StdoutToStderr::StdoutToStderr() : saved_(::dup(STDOUT_FILENO)) { ::dup2(STDERR_FILENO, STDOUT_FILENO); }

StdoutToStderr::~StdoutToStderr() {
  if (saved_ < 0) return;
  ::dup2(static_cast<int>(saved_), STDOUT_FILENO);
  ::close(static_cast<int>(saved_));
}

}  // namespace zv
