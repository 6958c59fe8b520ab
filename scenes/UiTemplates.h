#pragma once
// The toolkit's templates in the game's look, registered under the resource paths the toolkit
// loads them by: the popup, the stacked tip and the four floating message tips.

namespace scenes {

// Registers (or re-registers) every toolkit template with the engine's resources.
void RegisterUiTemplates();

}  // namespace scenes
