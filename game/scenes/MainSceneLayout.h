#pragma once

namespace scenes {

// The objects of the lobby "MainScene": the energy with its countdown and reward, the settings
// and records buttons, the three mode cards, and the four pages the lobby's view controller
// switches to (the 道 and 悟 options, the records, the settings), hidden at start.
void BuildMainSceneLayout();

}  // namespace scenes
