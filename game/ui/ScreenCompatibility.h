#pragma once
// The base of the toolkit's views: a creation hook that does nothing, for views to override.
// It sits with the toolkit rather than with the shell's screen fitting so that views need nothing
// above the toolkit.
#include "engine/core/Component.h"

class ScreenCompatibility : public engine::Component {
 public:
  void Awake() override {}
};
