#pragma once
// Animation clips: a length in seconds and keyed tracks. A value track holds keys of up to four
// floats (a scale, a position, an angle, an alpha, a colour) and eases from key to key; a sprite
// track holds a frame list, each sprite shown from its key time until the next one. Every track
// names the object it writes by a path below the animated object ("" for the object itself) and
// carries a binder that finds what it writes on that object.
//
// The transform tracks are made here; the UI's tracks (a graphic's alpha and colour, a canvas
// group's alpha, an image's sprite) are made by engine/ui/UiAnimation.h, since the UI sits above.
//
//   auto clip = std::make_shared<AnimationClip>("Pop", 0.4f);
//   clip->Add(ScaleTrack("", {{0, {0.6f, 0.6f, 1}}, {0.25f, {1.1f, 1.1f, 1}, Ease::OutQuad}, {0.4f, {1, 1, 1}}}));
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
}

namespace engine::anim {

// What a clip does once its time passes the end playing forwards: hold the last pose, or start
// again from the first. Played backwards, every clip stops at its start.
enum class WrapMode : unsigned char { Once, Loop };

// One key of a value track. `ease` shapes the way from this key to the next.
struct Key {
  float time = 0;
  float v[4] = {};
  Ease ease = Ease::Linear;
};

// One frame of a sprite track.
struct SpriteKey {
  float time = 0;
  std::shared_ptr<render::Sprite> sprite;
};

// What a track writes on one object, found once and kept while `owner` lives.
struct Binding {
  Ref<Object> owner;  // the component written; its destruction unbinds the track
  void* obj = nullptr;
  void (*set)(void* obj, const float* v) = nullptr;
  void (*setSprite)(void* obj, const std::shared_ptr<render::Sprite>& sprite) = nullptr;
  explicit operator bool() const { return static_cast<bool>(owner); }
};
// Finds the written component on an object; an empty binding when the object has none.
using Binder = Binding (*)(GameObject* go);

struct Track {
  std::string path;      // below the animated object, "a/b"; "" is the object itself
  std::string property;  // what it animates, for messages ("scale", "alpha", ...)
  int n = 1;             // floats per key of a value track
  bool sprite = false;   // a frame list rather than values
  Binder bind = nullptr;
  std::vector<Key> keys;          // value tracks, sorted by time
  std::vector<SpriteKey> frames;  // sprite tracks, sorted by time
  bool HasKeys() const { return sprite ? !frames.empty() : !keys.empty(); }
  // The values at time t: the first key's before it, the last key's after it. Needs keys.
  void Evaluate(float t, float* out) const;
  // The frame shown at time t (the first one before it). Needs frames.
  const std::shared_ptr<render::Sprite>& FrameAt(float t) const;
};

// A key given by its value, for the track makers below.
template <class V>
struct KeyOf {
  float time;
  V value;
  Ease ease = Ease::Linear;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once)
      : name(std::move(name)), length(length), wrapMode(wrap) {}

  std::string name;
  float length = 0;  // seconds; a negative or non-finite length counts as 0
  WrapMode wrapMode = WrapMode::Once;
  std::vector<Track> tracks;

  // Adds a track, its keys sorted by time. A track without keys is left out with a warning that
  // names the clip and the property: it could never write anything.
  AnimationClip& Add(Track track);
  // The length used for playing: `length`, or 0 when it is negative or not a number.
  float PlayLength() const;
};

// Tracks of a Transform's own fields.
Track ScaleTrack(std::string path, std::initializer_list<KeyOf<Vec3>> keys);
// The local position (for a UI object: its anchored position and z).
Track PositionTrack(std::string path, std::initializer_list<KeyOf<Vec3>> keys);
// The z rotation in degrees.
Track RotationTrack(std::string path, std::initializer_list<KeyOf<float>> keys);

// Builds a value track from typed keys; `pack` writes one value as floats.
template <class V, class Pack>
Track MakeTrack(std::string path, std::string property, int n, Binder bind, std::initializer_list<KeyOf<V>> keys,
                Pack pack) {
  Track t;
  t.path = std::move(path);
  t.property = std::move(property);
  t.n = n;
  t.bind = bind;
  for (const auto& k : keys) {
    Key key;
    key.time = k.time;
    key.ease = k.ease;
    pack(k.value, key.v);
    t.keys.push_back(key);
  }
  return t;
}

}  // namespace engine::anim
