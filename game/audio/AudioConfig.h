#pragma once
// The game's clips, one per role. Filled outside the code (LoadGameAudioConfig reads the sound set
// the build writes); a clip left null plays nothing and the audio system warns about it.
#include "engine/audio/AudioClip.h"

struct AudioConfig {
  engine::AudioClipPtr 通用按钮点击UI;  // button click, on the UI source
  engine::AudioClipPtr 登录界面bgm;     // music of the first screen
  engine::AudioClipPtr 主界面bgm;       // lobby music
  engine::AudioClipPtr 游戏界面bgm;     // game music
  engine::AudioClipPtr 游戏胜利sfx;     // won run
  engine::AudioClipPtr 游戏失败sfx;     // lost run
  engine::AudioClipPtr 点击黑块sfx;     // correct tap
  engine::AudioClipPtr 点击白块sfx;     // wrong tap
};
