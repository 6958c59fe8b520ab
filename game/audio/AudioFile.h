#pragma once
#include <string>

class AudioSystem;
struct AudioConfig;

// One-word calls for the game's sounds, through the audio system singleton. Each is a no-op while
// no audio system exists.
class AudioFile {
 public:
  static ::AudioSystem* AudioSystem();
  static ::AudioConfig* AudioConfig();
  static bool 正在播放音乐(const std::string& clipName);
  static void 停止音乐音效();
  static void 停止音乐();
  static void 停止音效();
};

class AudioMusic : public AudioFile {
 public:
  static void 播放登录界面音乐();
  static void 播放主界面音乐();
  static void 播放游戏界面音乐();
};

class AudioSFX : public AudioFile {
 public:
  static void 游戏胜利音效();
  static void 游戏失败音效();
  static void 点击黑块音效();
  static void 点击白块音效();
};

class AudioUI : public AudioFile {
 public:
  static void 通用按钮点击音效();
};
