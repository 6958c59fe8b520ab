#pragma once

namespace scenes {

// The objects of the first scene: the global object with the services that outlive every scene
// (the loading panel and the overlay for tips and popups among them), and the splash.
void BuildStartSceneLayout();

}  // namespace scenes
