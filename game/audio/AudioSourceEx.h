#pragma once
// Reading an audio source's state back out of its mixer, for the development name display.
#include <string>

namespace engine {
class AudioSource;
}

class AudioSourceEx {
 public:
  // The source's group fader as a percentage of full level (0 dB = 100), truncated. 0 when the source
  // is absent, has no output group, or the group's mixer exposes no parameter named like the group.
  static int GetMixerGroupVolume(const engine::AudioSource* source);
  // "<group>_<volume>" followed by "_<clip>" when a clip is set, e.g. "Music_100_music_lobby".
  static std::string GetStatusName(const engine::AudioSource* source);

 private:
  static double ConvertDecibelsToLinear(const engine::AudioSource* source, float decibels);
};
