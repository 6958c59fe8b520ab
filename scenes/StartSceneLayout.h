#pragma once

namespace scenes {

// The objects of the first scene: the global object with the services that outlive every scene,
// and the game's title on its paper.
void BuildStartSceneLayout();

}  // namespace scenes
