#pragma once
// The game's own audio wiring: the mixer, the three sources and the clips of the sound set.
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "game/audio/AudioConfig.h"

namespace engine {
class GameObject;
}
class AudioSystem;

// Groups Master → Music, SFX, UI; each group's fader exposed under the group's own name.
std::shared_ptr<engine::AudioMixer> CreateGameAudioMixer();

// The clips of the sound set the build writes under Application::assetsPath()/audio. A file that is
// missing or unreadable warns and leaves its clip null; a role the set makes no file for stays null
// without a word.
std::shared_ptr<AudioConfig> LoadGameAudioConfig();

// Builds the object "AudioSystem" under `parent` with its sources on the children "Music", "SFX" and
// "UI", routed to their groups. Without `config` the sound set is loaded. Returns the audio system in
// charge: the new one, or the one already running when the new object was a duplicate (it then
// removes itself, as every singleton's duplicate does).
AudioSystem* CreateGameAudioSystem(engine::GameObject* parent, std::shared_ptr<AudioConfig> config = nullptr);
