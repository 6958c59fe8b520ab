#pragma once

namespace scenes {

// The objects of the lobby "MainScene" in its plain form: the three ways to play and their best
// records. Runs start as the lobby starts them (mode and target handed to the game process, then
// the game scene behind the loading panel).
void BuildMainSceneLayout();

}  // namespace scenes
