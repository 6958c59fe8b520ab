#pragma once
// The game's sound set: which file plays which AudioConfig clip. The build's synthesiser renders
// exactly this list into <build dir>/assets/audio, so the game and the tests find the files by these
// names. A new sound is named here first, then given its score in the synthesiser. A file ending in
// .ogg is written as Ogg Vorbis and streamed as it plays (the music); the rest are 16-bit WAV files,
// mapped and heard at once (the effects). A role without a file is not made: its clip stays empty,
// which plays as silence.
#include <array>
#include <string_view>

namespace sounds {

// Relative to the build directory (TILES_BUILD_DIR).
inline constexpr std::string_view kSoundFolder = "assets/audio";

enum class SoundRole { ButtonClick, MusicStart, MusicLobby, MusicGame, GameWon, GameLost, BlackTile, WhiteTile };

// How long a clip is meant to be. Loops are the pieces of music and are seamless.
enum class LengthClass { Tick, Short, Phrase, Loop };

struct SecondsRange {
  double min;
  double max;
};

constexpr SecondsRange LengthRange(LengthClass c) {
  switch (c) {
    case LengthClass::Tick: return {0.03, 0.1};
    case LengthClass::Short: return {0.1, 1.0};
    case LengthClass::Phrase: return {1.0, 3.0};
    case LengthClass::Loop: return {20.0, 40.0};
  }
  return {0.0, 0.0};
}

struct SoundFile {
  SoundRole role;
  std::string_view configField;  // the AudioConfig clip this file is meant for
  std::string_view fileName;     // empty: not made
  LengthClass length;
  int channels;  // music is stereo, effects are mono
};

// In the order of AudioConfig's clips.
inline constexpr std::array<SoundFile, 8> kSoundSet{{
    {SoundRole::ButtonClick, "通用按钮点击UI", "click.wav", LengthClass::Tick, 1},
    // No scene plays the first screen's music: it would be the largest file of the install for nothing.
    {SoundRole::MusicStart, "登录界面bgm", "", LengthClass::Loop, 2},
    {SoundRole::MusicLobby, "主界面bgm", "music_lobby.ogg", LengthClass::Loop, 2},
    {SoundRole::MusicGame, "游戏界面bgm", "music_game.ogg", LengthClass::Loop, 2},
    {SoundRole::GameWon, "游戏胜利sfx", "win.wav", LengthClass::Phrase, 1},
    {SoundRole::GameLost, "游戏失败sfx", "lose.wav", LengthClass::Phrase, 1},
    {SoundRole::BlackTile, "点击黑块sfx", "tile_black.wav", LengthClass::Short, 1},
    {SoundRole::WhiteTile, "点击白块sfx", "tile_white.wav", LengthClass::Short, 1},
}};

constexpr bool IsMade(const SoundFile& f) { return !f.fileName.empty(); }
constexpr bool IsStreamed(const SoundFile& f) { return f.fileName.ends_with(".ogg"); }

constexpr const SoundFile& FindSound(SoundRole role) {
  for (const SoundFile& f : kSoundSet) {
    if (f.role == role) return f;
  }
  return kSoundSet[0];
}

}  // namespace sounds
