#pragma once
// The animation player: a component holding clips, one state per clip, and one current state
// whose time moves by the frame time × `speed` in the frame's animation step (after tweens,
// before LateUpdate) while the component is enabled and its object active. A pose is written
// only when the time moved or the state was jumped, so a paused or finished animation costs
// nothing and changes nothing.
//
// Speed 1 plays forwards, −1 backwards, 0 holds the pose. Forwards, a clip that does not loop
// stops at its end and a looping one starts again; backwards every clip stops at its start
// (time 0) and never wraps. A disabled player keeps its last pose.
//
//   auto* anim = go->AddComponent<anim::Animation>();
//   anim->AddClip(clip);
//   anim->Play();              // from where the state stands
//   anim->Play("", 1.0);       // jump to the end first
//   anim->speed = -1;          // and run it back
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine::anim {

// The time of one clip on one player.
class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const AnimationClip> clip) : clip_(std::move(clip)) {}

  const AnimationClip& clip() const { return *clip_; }
  const std::string& name() const { return clip_->name; }
  float length() const { return clip_->PlayLength(); }

  // Seconds into the clip: 0 … length for a clip that does not loop; a looping clip's time
  // keeps growing with each cycle.
  double time = 0;
  // Moves with the player's speed (set by Play, cleared by Stop).
  bool playing = false;

  // time ÷ length (0 for a clip without length): 1 is the end, a looping clip's cycles count on.
  double normalizedTime() const;
  void SetNormalizedTime(double n);

 private:
  std::shared_ptr<const AnimationClip> clip_;
};

class Animation : public Component {
 public:
  // 1 forwards, −1 backwards, 0 paused; any factor scales the frame time. A speed that is not a
  // number holds the pose (with a warning, once).
  float speed = 1;

  // Adds a clip and its state; the first clip's state is the current one until another plays.
  void AddClip(std::shared_ptr<const AnimationClip> clip);
  std::size_t clipCount() const { return states_.size(); }
  const AnimationClip* clip(std::size_t i) const { return i < states_.size() ? &states_[i].clip() : nullptr; }

  // The current state (null without clips), or the state of the clip called `name`.
  AnimationState* state();
  const AnimationState* state() const;
  AnimationState* state(std::string_view name);

  // Makes the named state (the current one when `name` is empty) current and plays it. With
  // `normalizedTime` given (not negative) the state first jumps there; otherwise it goes on from
  // where it stands. False, with a warning, when no clip has that name.
  bool Play(std::string_view name = {}, double normalizedTime = -1);
  // The current state stops moving; its pose stays.
  void Stop();
  // The current state is moving: playing, a speed other than 0, and not held at the end it runs to.
  bool IsPlaying() const;
  // Writes the current state's pose now, rather than in the next animation step.
  void Sample();

  // One animation step: moves the time by dt × speed and writes the pose if it changed. The
  // animation system calls it for every enabled player; tests and benchmarks may call it too.
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Bound {
    Binding binding;
    bool missing = false;  // looked for and not found: warned once, looked for again on Play
  };
  void Write(std::size_t stateIndex);

  std::vector<AnimationState> states_;
  std::vector<std::vector<Bound>> bound_;
  int current_ = -1;
  bool dirty_ = true;
  bool warnedSpeed_ = false;
};

// Steps every enabled player once a frame, in the world's animation phase.
class AnimationSystem : public Service {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;

  static AnimationSystem& Current();

  void Add(Animation* a);
  void Remove(Animation* a);
  // Players stepped per frame.
  std::size_t Count() const;
  // Every enabled player's step with `dt` (the frame hook passes the scaled frame time).
  void StepAll(float dt);

 private:
  World& world_;
  int hook_ = 0;
  std::vector<Ref<Animation>> players_;  // empty where one was removed during a step
  bool stepping_ = false;
  bool holes_ = false;
};

}  // namespace engine::anim
