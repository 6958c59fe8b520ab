#include "game/audio/AudioSourceEx.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

int AudioSourceEx::GetMixerGroupVolume(const engine::AudioSource* source) {
  if (!source) return 0;
  const auto& group = source->outputAudioMixerGroup();
  if (!group) return 0;
  auto mixer = group->audioMixer();
  if (!mixer || !mixer->HasParameter(group->name())) return 0;
  float decibels = 0;
  if (!mixer->GetFloat(group->name(), decibels)) return 0;
  // A fader set from a whole percentage holds its decibels in float, a hair off: 50 comes back as
  // 49.99999…, and plain truncation would show nearly every other setting one below what was set.
  // The small allowance absorbs that noise and nothing a fader really holds.
  constexpr double kFloatNoise = 1e-3;
  return static_cast<int>(ConvertDecibelsToLinear(source, decibels) * 100.0 + kFloatNoise);
}

double AudioSourceEx::ConvertDecibelsToLinear(const engine::AudioSource*, float decibels) {
  return std::pow(10.0, static_cast<double>(decibels) / 20.0);
}

std::string AudioSourceEx::GetStatusName(const engine::AudioSource* source) {
  if (!source) return {};
  const auto& group = source->outputAudioMixerGroup();
  const std::string groupName = group ? group->name() : std::string();
  const int volume = GetMixerGroupVolume(source);
  if (const auto& clip = source->clip()) return fmt::format("{}_{}_{}", groupName, volume, clip->name());
  return fmt::format("{}_{}", groupName, volume);
}
