#pragma once
#include <string>

namespace scenes {

// Registers every scene builder and UI template with the engine (once per process).
void RegisterAll();
// The configuration asset is authored for the desktop (computer mode); a run may ask for the
// phone build's platform mode instead (tests). Set before the first scene is built.
void UsePhoneBuild(bool phone);
bool PhoneBuild();
// The scene the application starts in.
std::string FirstScene();
// The runner started `name` directly instead of through the scene flow; hand it what the flow
// would have handed it.
void OnStartedDirectly(const std::string& name);

}  // namespace scenes
