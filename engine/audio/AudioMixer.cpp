/*
 * Converts between decibels and linear gain, and keeps a mixer's groups and the named parameters
 * that move their faders. AddGroup and Expose take only groups the mixer owns, so a parent chain
 * never leaves one mixer and SetFloat moves only its own faders. Each group reaches its parents by
 * itself, which lets gain() climb to the root without asking the mixer.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

float DecibelsToLinear(float decibels) {
  // The comparison is negated so that NaN, which compares false, also lands on silence. Above the
  // floor, −6 dB gives 10^(−0.3), about 0.501.
  if (!(decibels > kSilenceDecibels)) return 0.f;
  return std::pow(10.f, decibels / 20.f);
}

float LinearToDecibels(float linear) {
  if (!(linear > 0.f)) return kSilenceDecibels;
  return 20.f * std::log10(linear);
}

float AudioMixerGroup::gain() const {
  float g = 1.f;
  // Stops at the first silent group, since nothing above it can change a product of 0. Two nested
  // groups at −6 dB give about 0.251.
  for (const AudioMixerGroup* at = this; at && g != 0.f; at = at->parent_.get())
    g *= DecibelsToLinear(at->volumeDecibels());
  return g;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

bool AudioMixer::Owns(const AudioMixerGroup* g) const {
  return std::any_of(groups_.begin(), groups_.end(), [g](const auto& own) { return own.get() == g; });
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent) {
  if (parent && !Owns(parent.get())) {
    Log::Warning(fmt::format("Audio mixer '{}': group '{}' not added, its parent '{}' belongs to another mixer", name_,
                             name, parent->name()));
    return nullptr;
  }
  // An existing group keeps its own parent, even when the caller named a different one.
  if (auto existing = FindGroup(name)) {
    Log::Warning(fmt::format("Audio mixer '{}' already has a group '{}'", name_, name));
    return existing;
  }
  // The group gets only a weak reference to the mixer, because the mixer's list owns the group and
  // a shared one would form a cycle.
  std::shared_ptr<AudioMixerGroup> g(new AudioMixerGroup(std::move(name), weak_from_this(), std::move(parent)));
  groups_.push_back(g);
  return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g->name() == name) return g;
  return nullptr;
}

bool AudioMixer::Expose(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group) {
  if (!group || !Owns(group.get())) {
    Log::Warning(
        fmt::format("Audio mixer '{}': parameter '{}' not exposed, the group is not one of its own", name_, parameter));
    return false;
  }
  parameters_[std::move(parameter)] = group;
  return true;
}

bool AudioMixer::HasParameter(std::string_view parameter) const {
  return parameters_.find(parameter) != parameters_.end();
}

std::vector<std::string> AudioMixer::exposedParameters() const {
  std::vector<std::string> out;
  for (const auto& [name, group] : parameters_) out.push_back(name);
  return out;
}

bool AudioMixer::NoParameter(std::string_view parameter) const {
  Log::Warning(fmt::format("Audio mixer '{}' has no exposed parameter '{}'", name_, parameter));
  return false;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) { return NoParameter(parameter); }
  it->second->SetVolumeDecibels(decibels);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) { return NoParameter(parameter); }
  decibels = it->second->volumeDecibels();
  return true;
}

}  // namespace engine
