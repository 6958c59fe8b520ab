#pragma once

namespace scenes {

// The first scene: the global object with the services that outlive every scene, and the
// game's title on its paper.
void BuildStartScene();

}  // namespace scenes
