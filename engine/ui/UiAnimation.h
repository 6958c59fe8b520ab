#pragma once
// Animation tracks of UI components, beside the transform tracks of engine/anim: they live with
// the UI because the UI may know the animation player, while the player never knows the UI.
// Each track finds its component on the object at its path when the clip first plays there.
#include <initializer_list>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"

namespace engine::ui {

// The alpha of the object's graphic (an image or a text); r, g and b stay free.
anim::Track GraphicAlphaTrack(std::string path, std::initializer_list<anim::KeyOf<float>> keys);
// The whole colour of the object's graphic, alpha included.
anim::Track ColorTrack(std::string path, std::initializer_list<anim::KeyOf<Color>> keys);
// The alpha of the object's canvas group.
anim::Track GroupAlphaTrack(std::string path, std::initializer_list<anim::KeyOf<float>> keys);
// A frame list for the object's image: each sprite from its time until the next frame's.
anim::Track SpriteTrack(std::string path, std::initializer_list<anim::SpriteKey> frames);

}  // namespace engine::ui
