/*
 * Plays keyframe clips on a game object by sampling tracks and writing the values through bound
 * setters. Each enabled Animation registers with the world's AnimationSystem, whose
 * Animation-phase hook steps the registered players. A step advances the current state's time,
 * then writes a pose if the time moved or dirty_ is set. Tracks find their targets at the first
 * write and keep the binding from then on.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::anim {

// Not wrapped: time 3 on a 2-second clip gives 1.5. A clip without length gives 0 instead of
// dividing by zero.
double AnimationState::normalizedTime() const {
  const float len = length();
  return len > 0 ? time / len : 0.0;
}

void AnimationState::SetNormalizedTime(double n) { time = n * length(); }

// ---------------------------------------------------------------------------------------------

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) {
    Log::Warning("Animation '" + gameObject()->name + "': a missing clip was not added", this);
    return;
  }
  states_.emplace_back(std::move(clip));
  // bound_ runs parallel to states_, with one slot per track; Write indexes both with the same
  // numbers.
  bound_.emplace_back(states_.back().clip().tracks.size());
  if (current_ < 0) current_ = 0;
  dirty_ = true;
}

AnimationState* Animation::state() { return current_ >= 0 ? &states_[current_] : nullptr; }
const AnimationState* Animation::state() const { return current_ >= 0 ? &states_[current_] : nullptr; }

AnimationState* Animation::state(std::string_view name) {
  for (auto& s : states_)
    if (s.name() == name) return &s;
  return nullptr;
}

// An empty name means the current clip, and a negative normalizedTime resumes from where the state
// stood. If nothing matches, the current clip carries on untouched.
bool Animation::Play(std::string_view name, double normalizedTime) {
  int index = current_;
  if (!name.empty()) {
    index = -1;
    for (std::size_t i = 0; i < states_.size(); ++i)
      if (states_[i].name() == name) index = static_cast<int>(i);
  }
  if (index < 0) {
    Log::Warning("Animation '" + gameObject()->name + "' has no clip" +
                     (name.empty() ? std::string() : " named '" + std::string(name) + "'") + " to play",
                 this);
    return false;
  }
  if (index != current_ && current_ >= 0) states_[current_].playing = false;
  current_ = index;
  AnimationState& s = states_[index];
  if (normalizedTime >= 0) s.SetNormalizedTime(normalizedTime);
  s.playing = true;
  for (Bound& b : bound_[index]) b.missing = false;  // a fresh play looks for missing targets again
  dirty_ = true;
  return true;
}

void Animation::Stop() {
  if (AnimationState* s = state()) s->playing = false;
}

// The playing flag stays set when a clip reaches its end, so the answer comes from time: backwards
// runs until 0, a forward loop doesn't end, and other clips run until their length.
bool Animation::IsPlaying() const {
  const AnimationState* s = state();
  if (!s || !s->playing || !(speed != 0) || !std::isfinite(speed)) return false;
  if (speed < 0) return s->time > 0;
  return s->clip().wrapMode == WrapMode::Loop ? s->length() > 0 : s->time < s->length();
}

void Animation::Sample() {
  if (current_ < 0) return;
  Write(static_cast<std::size_t>(current_));
  dirty_ = false;
}

// A looping clip's time keeps growing here and is wrapped only in Write, so played backwards from
// 5 on a 2-second clip it passes through each earlier loop before holding at 0.
void Animation::Step(float dt) {
  AnimationState* s = state();
  if (!s) return;
  bool moved = false;
  if (s->playing) {
    float k = speed;
    if (!std::isfinite(k)) {
      if (!warnedSpeed_)
        Log::Warning("Animation '" + gameObject()->name + "': its speed is not a number; it holds", this);
      warnedSpeed_ = true;
      k = 0;
    }
    const double before = s->time;
    const float len = s->length();
    double t = s->time + static_cast<double>(dt) * k;
    if (t < 0) t = 0;  // backwards: held at the start, never wrapped
    if (s->clip().wrapMode == WrapMode::Once || len <= 0) t = std::min(t, static_cast<double>(len));
    s->time = t;
    moved = t != before;
  }
  // dirty_ gets a pose written even when time stands still, as after Play, AddClip or enabling.
  if (moved || dirty_) Sample();
}

void Animation::Write(std::size_t index) {
  AnimationState& s = states_[index];
  const AnimationClip& clip = s.clip();
  const float len = s.length();
  float t = 0;
  if (len > 0) {
    // Time 5 on a 2-second loop samples at 1, and exactly 2 samples at 0. Without looping, exactly
    // 2 samples the end pose.
    if (clip.wrapMode == WrapMode::Loop && s.time >= len) t = static_cast<float>(std::fmod(s.time, double(len)));
    else t = static_cast<float>(std::clamp(s.time, 0.0, double(len)));
  }
  auto& bound = bound_[index];
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const Track& track = clip.tracks[i];
    Bound& b = bound[i];
    if (!b.binding) {
      // A failed lookup is remembered, so the search and its warning aren't repeated each frame;
      // Play clears the mark.
      if (b.missing) continue;
      GameObject* target = track.path.empty() ? gameObject() : gameObject()->FindChild(track.path);
      if (target && track.bind) b.binding = track.bind(target);
      if (!b.binding) {
        b.missing = true;
        Log::Warning("Animation '" + gameObject()->name + "': clip '" + clip.name + "' finds nothing to take its " +
                         track.property + " track" + (track.path.empty() ? "" : " at '" + track.path + "'"),
                     this);
        continue;
      }
    }
    if (track.sprite) {
      if (b.binding.setSprite) b.binding.setSprite(b.binding.obj, track.FrameAt(t));
    } else if (b.binding.set) {
      float v[4];
      track.Evaluate(t, v);
      b.binding.set(b.binding.obj, v);
    }
  }
}

void Animation::OnEnable() {
  dirty_ = true;
  AnimationSystem::Current().Add(this);
}

void Animation::OnDisable() {
  if (World* w = World::CurrentOrNull())
    if (auto* sys = w->FindService<AnimationSystem>()) sys->Remove(this);
}

// ---------------------------------------------------------------------------------------------

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  hook_ = world_.AddPhaseHook(FramePhase::Animation, [this] { StepAll(world_.time().deltaTime); });
}

AnimationSystem::~AnimationSystem() { world_.RemovePhaseHook(hook_); }

AnimationSystem& AnimationSystem::Current() { return World::Current().GetService<AnimationSystem>(); }

void AnimationSystem::Add(Animation* a) {
  for (const auto& p : players_)
    if (p.get() == a) return;
  players_.emplace_back(a);
}

// During StepAll the entry is only emptied, because erasing it would shift the indices and skip a
// player. StepAll removes the holes once its loop is done.
void AnimationSystem::Remove(Animation* a) {
  for (auto& p : players_)
    if (p.get() == a) {
      p.reset();
      holes_ = true;
    }
  if (!stepping_ && holes_) {
    std::erase_if(players_, [](const Ref<Animation>& p) { return !p; });
    holes_ = false;
  }
}

std::size_t AnimationSystem::Count() const {
  return static_cast<std::size_t>(
      std::count_if(players_.begin(), players_.end(), [](const auto& p) { return bool(p); }));
}

void AnimationSystem::StepAll(float dt) {
  stepping_ = true;
  // By index: a pose written may enable another player, which is added at the end.
  for (std::size_t i = 0; i < players_.size(); ++i) {
    Animation* a = players_[i].get();
    if (!a) {
      holes_ = true;
      continue;
    }
    if (a->enabled() && a->gameObject()->activeInHierarchy()) a->Step(dt);
  }
  stepping_ = false;
  if (holes_) {
    std::erase_if(players_, [](const Ref<Animation>& p) { return !p; });
    holes_ = false;
  }
}

}  // namespace engine::anim
