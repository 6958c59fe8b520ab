#pragma once
// The lobby's scene controller: at its first frame the lobby's canvas becomes the global canvas and
// the lobby music starts. The lobby's objects are built by scenes/MainSceneLayout.
#include "shell/SceneSystem.h"

class MainScene : public SceneSystem<MainScene> {};
