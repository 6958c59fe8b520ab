/*
 * Builds the game's sound objects in code: a mixer with its groups, a config filled with clips
 * from the sound table, and an object tree holding the audio system and its sources.
 * CreateGameAudioSystem ties these together and loads the clips itself only when the caller passes
 * no config. Each source finds its mixer group by name, so the child objects and the groups must
 * keep the same names.
 */
#include "game/audio/GameAudio.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/SoundSet.h"

std::shared_ptr<engine::AudioMixer> CreateGameAudioMixer() {
  auto mixer = engine::AudioMixer::Create("GameMixer");
  auto master = mixer->AddGroup("Master");
  mixer->Expose("Master", master);
  for (const char* name : {"Music", "SFX", "UI"}) mixer->Expose(name, mixer->AddGroup(name, master));
  return mixer;
}

std::shared_ptr<AudioConfig> LoadGameAudioConfig() {
  auto config = std::make_shared<AudioConfig>();
  for (const sounds::SoundFile& f : sounds::kSoundSet) {
    // Stays null for a role the switch does not name, and the check below then skips the entry
    // instead of writing through it.
    engine::AudioClipPtr* slot = nullptr;
    switch (f.role) {
      case sounds::SoundRole::ButtonClick: slot = &config->通用按钮点击UI; break;
      case sounds::SoundRole::MusicStart: slot = &config->登录界面bgm; break;
      case sounds::SoundRole::MusicLobby: slot = &config->主界面bgm; break;
      case sounds::SoundRole::MusicGame: slot = &config->游戏界面bgm; break;
      case sounds::SoundRole::GameWon: slot = &config->游戏胜利sfx; break;
      case sounds::SoundRole::GameLost: slot = &config->游戏失败sfx; break;
      case sounds::SoundRole::BlackTile: slot = &config->点击黑块sfx; break;
      case sounds::SoundRole::WhiteTile: slot = &config->点击白块sfx; break;
    }
    if (slot && sounds::IsMade(f)) *slot = engine::AudioClip::LoadAsset(std::string(f.fileName));
  }
  return config;
}

AudioSystem* CreateGameAudioSystem(engine::GameObject* parent, std::shared_ptr<AudioConfig> config) {
  auto mixer = CreateGameAudioMixer();
  engine::GameObject* root = engine::GameObject::Create("AudioSystem", parent);
  auto source = [&](const char* name) {
    auto* s = engine::GameObject::Create(name, root)->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->SetOutputAudioMixerGroup(mixer->FindGroup(name));
    return engine::Ref<engine::AudioSource>(s);
  };
  engine::Ref<engine::AudioSource> music = source("Music"), sfx = source("SFX"), ui = source("UI");
  auto* sys = root->AddComponent<AudioSystem>();
  sys->AudioConfig = config ? std::move(config) : LoadGameAudioConfig();
  // The mixer can be given away only now: the lambda above holds it by reference and needs it for
  // each FindGroup call.
  sys->audioMixer = std::move(mixer);
  sys->musicSource = music;
  sys->sfxSource = sfx;
  sys->UISource = ui;
  AudioSystem* running = AudioSystem::Instance();
  return running ? running : sys;
}
