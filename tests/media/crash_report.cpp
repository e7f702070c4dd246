#include "crash_report.h"

#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

namespace tarvel::test {
namespace {

void Report(int signal) {
  const char* name = strsignal(signal);
  (void)!write(STDERR_FILENO, "\n*** ", 5);
  (void)!write(STDERR_FILENO, name, std::strlen(name));
  (void)!write(STDERR_FILENO, ", the stack of the thread:\n", 27);
  void* frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  std::signal(signal, SIG_DFL);  // the default action follows: the test program still dies of it
  std::raise(signal);
}

}  // namespace

void InstallCrashReport() {
#if defined(TARVEL_ADDRESS_SANITIZER)
  return;  // the sanitizer's own report says more
#endif
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder now, not inside the handler
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, Report);
}

}  // namespace tarvel::test
