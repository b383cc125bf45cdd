#pragma once
// A watchdog for code that must not wait on a special file: SIGALRM is
// armed for a few seconds and its handler is installed without
// SA_RESTART, so a blocked open or read returns EINTR instead of hanging
// the test program. The guard says whether it had to fire.
#include <signal.h>
#include <unistd.h>

namespace zutest {

inline volatile sig_atomic_t g_hangGuardFired = 0;

// Runs fn; false when it was still blocked after `seconds`.
template <typename Fn>
bool ReturnsWithoutBlocking(Fn&& fn, unsigned seconds = 5) {
  struct sigaction action {}, previous {};
  action.sa_handler = [](int) { g_hangGuardFired = 1; };
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  g_hangGuardFired = 0;
  sigaction(SIGALRM, &action, &previous);
  alarm(seconds);
  fn();
  alarm(0);
  sigaction(SIGALRM, &previous, nullptr);
  return g_hangGuardFired == 0;
}

}  // namespace zutest
