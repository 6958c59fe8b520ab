#pragma once
#include "app/Options.h"

namespace app {

// Hands --mode/--target/--time to the game before the first scene loads, as the lobby does.
void ApplyRunSetup(const Options& options);
// Sound on the real device in a window; the recording backend when headless.
void StartAudio(bool device);
void StopAudio();

}  // namespace app
