#pragma once
// The stop signals (SIGINT, SIGTERM, SIGHUP) are answered by the main thread, which alone can end
// a frame and write the exit save. The kernel hands a process's signal to any thread that does not
// block it; one that lands on a helper thread is answered late (when that thread is next run) or,
// with a second signal on another thread, beside it, so that neither handler sees the other. Every
// thread the engine or the game starts calls this first.
namespace engine {

void KeepStopSignalsOffThisThread();

}  // namespace engine
