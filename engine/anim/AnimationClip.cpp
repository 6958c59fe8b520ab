/*
 * Evaluates keyed tracks at a given time and builds the tracks that write a Transform's scale,
 * position and rotation. AnimationClip::Add puts keys in time order, which the binary searches in
 * Evaluate and FrameAt depend on. The track makers hand MakeTrack a binder; called with an object,
 * it returns a Binding whose setter takes floats laid out as Evaluate writes them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::anim {

void Track::Evaluate(float t, float* out) const {
  // The first key later than t; the segment runs from the key before it.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Key& k) { return time < k.time; });
  if (next == keys.begin()) {
    std::copy(keys.front().v, keys.front().v + n, out);
    return;
  }
  if (next == keys.end()) {
    std::copy(keys.back().v, keys.back().v + n, out);
    return;
  }
  // Keys that share a time make a jump: the search passes all of them, so the last one counts from
  // that time on.
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  const float p = span > 0 ? EaseValue(a.ease, (t - a.time) / span) : 1.f;
  for (int i = 0; i < n; ++i) out[i] = a.v[i] + (b.v[i] - a.v[i]) * p;
}

// The reference points into `frames`, so it holds only until that list changes.
const std::shared_ptr<render::Sprite>& Track::FrameAt(float t) const {
  auto next = std::upper_bound(frames.begin(), frames.end(), t,
                               [](float time, const SpriteKey& k) { return time < k.time; });
  return next == frames.begin() ? frames.front().sprite : (next - 1)->sprite;
}

AnimationClip& AnimationClip::Add(Track track) {
  if (!track.HasKeys()) {
    Log::Warning("Animation clip '" + name + "': the " + track.property + " track" +
                 (track.path.empty() ? std::string() : " of '" + track.path + "'") + " has no keys and is left out");
    return *this;
  }
  // Stable, so keys with equal times keep the order they were given in, which decides the side of
  // a jump Evaluate takes.
  std::stable_sort(track.keys.begin(), track.keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  std::stable_sort(track.frames.begin(), track.frames.end(),
                   [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
  tracks.push_back(std::move(track));
  return *this;
}

float AnimationClip::PlayLength() const { return std::isfinite(length) && length > 0 ? length : 0.f; }

namespace {

void PackVec3(const Vec3& v, float* o) {
  o[0] = v.x;
  o[1] = v.y;
  o[2] = v.z;
}

Binding BindTransform(GameObject* go, void (*set)(void*, const float*)) {
  Binding b;
  Transform* t = go ? go->transform() : nullptr;
  if (!t) return b;
  b.owner = Ref<Object>(t);
  // The setters cast this back to Transform*, so it must be stored as exactly that type.
  b.obj = t;
  b.set = set;
  return b;
}

Binding BindScale(GameObject* go) {
  // A lambda without captures, since Binding keeps a plain function pointer; the target arrives
  // through `o`.
  return BindTransform(go, [](void* o, const float* v) {
    static_cast<Transform*>(o)->localScale = {v[0], v[1], v[2]};
  });
}
Binding BindPosition(GameObject* go) {
  return BindTransform(go, [](void* o, const float* v) {
    static_cast<Transform*>(o)->localPosition = {v[0], v[1], v[2]};
  });
}
Binding BindRotation(GameObject* go) {
  return BindTransform(go, [](void* o, const float* v) { static_cast<Transform*>(o)->localEulerZ = v[0]; });
}

}  // namespace

Track ScaleTrack(std::string path, std::initializer_list<KeyOf<Vec3>> keys) {
  return MakeTrack<Vec3>(std::move(path), "scale", 3, BindScale, keys, PackVec3);
}

Track PositionTrack(std::string path, std::initializer_list<KeyOf<Vec3>> keys) {
  return MakeTrack<Vec3>(std::move(path), "position", 3, BindPosition, keys, PackVec3);
}

Track RotationTrack(std::string path, std::initializer_list<KeyOf<float>> keys) {
  return MakeTrack<float>(std::move(path), "rotation", 1, BindRotation, keys, [](float v, float* o) { o[0] = v; });
}

}  // namespace engine::anim
