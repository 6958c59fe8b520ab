#pragma once
// The toolkit's templates in the game's look, registered under the resource paths the toolkit
// loads them by: the popup, the stacked tip and the four floating message tips; and the lobby
// widgets' templates the scenes build with.
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Resources.h"

namespace scenes {

// Registers (or re-registers) every toolkit template with the engine's resources.
void RegisterUiTemplates();

// The energy star, `size` pixels square: a faint outline ("Dark") under the lit star ("Lit", with
// a canvas group whose alpha is 1 exactly while lit) and the bloom of ink ("Bloom") that spreads
// as it lights. Its one clip (StarClip) runs forwards to light it and backwards to darken it.
engine::Template StarTemplate(float size = 56);
std::shared_ptr<const engine::anim::AnimationClip> StarClip();

}  // namespace scenes
