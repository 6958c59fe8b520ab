#include "app/GameHooks.h"

namespace app {

void ApplyRunSetup(const Options&) {}
void StartAudio(bool) {}
void StopAudio() {}

}  // namespace app
