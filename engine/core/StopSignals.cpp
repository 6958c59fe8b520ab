/*
 * Blocks SIGINT, SIGTERM and SIGHUP for the calling thread, on top of what it already blocks.
 */
#include "engine/core/StopSignals.h"

#include <pthread.h>

#include <csignal>

namespace engine {

void KeepStopSignalsOffThisThread() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}

}  // namespace engine
