#include "audio/AudioFile.h"

// The audio system itself arrives with the sound set; until then the game's sound calls are
// kept in place and do nothing.
::AudioSystem* AudioFile::AudioSystem() { return nullptr; }
::AudioConfig* AudioFile::AudioConfig() { return nullptr; }
bool AudioFile::正在播放音乐(const std::string&) { return false; }
void AudioFile::停止音乐音效() {
  停止音乐();
  停止音效();
}
void AudioFile::停止音乐() {}
void AudioFile::停止音效() {}
void AudioMusic::播放登录界面音乐() {}
void AudioMusic::播放主界面音乐() {}
void AudioMusic::播放游戏界面音乐() {}
void AudioSFX::游戏胜利音效() {}
void AudioSFX::游戏失败音效() {}
void AudioSFX::点击黑块音效() {}
void AudioSFX::点击白块音效() {}
void AudioUI::通用按钮点击音效() {}
