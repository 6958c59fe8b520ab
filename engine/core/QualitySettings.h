#pragma once

namespace engine {

// Rendering settings of the running game.
struct QualitySettings {
  // Vertical syncs per frame: 0 presents at once, 1 waits for the display. A window applies a
  // change at its next frame.
  static inline int vSyncCount = 1;
};

}  // namespace engine
