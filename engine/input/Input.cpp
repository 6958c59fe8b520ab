/*
 * Turns queued mouse, touch, wheel, key and text events into input state that holds still for a
 * whole frame. The Queue calls only append to queue_; BeginFrame, hooked to the Input phase,
 * clears the last frame's results, then applies the queue in order. It fills two views: state to
 * poll (buttons, keys, touches, text) and frameEvents_, the ordered pointer events. The static
 * queries read the Input of the current World, so an event queued after the Input phase shows up
 * in the next frame.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
bool Has(const std::vector<KeyCode>& v, KeyCode k) { return std::find(v.begin(), v.end(), k) != v.end(); }
// A second tap within this time and distance of the first counts as a multi-tap.
constexpr double kTapInterval = 0.5;
constexpr float kTapDistance = 40.f;
}  // namespace

KeyCode KeyFromName(std::string_view name) {
  // SDL wants a NUL-terminated string, which a string_view does not promise, hence the copy. A
  // name SDL does not know gives SDLK_UNKNOWN, which is 0.
  const std::string n(name);
  return static_cast<KeyCode>(SDL_GetKeyFromName(n.c_str()));
}

// The std::string result copies the text at once, because SDL may reuse its buffer on the next
// call.
std::string KeyName(KeyCode key) { return SDL_GetKeyName(static_cast<SDL_Keycode>(key)); }

Input::Input(World& world) : world_(world) {
  hook_ = world_.AddPhaseHook(
      FramePhase::Input, [this] { BeginFrame(); }, 0);
}

// The hook's lambda holds this, so it must not outlive the object.
Input::~Input() { world_.RemovePhaseHook(hook_); }

// GetService creates the Input on first use, so even a plain query can register the hook.
Input& Input::Current() { return World::Current().GetService<Input>(); }

// Flips y only: with a screen 720 high, a y of 20 from the top becomes 700 from the bottom.
Vec2 Input::FromTopLeft(float x, float y) { return {x, static_cast<float>(Screen::height()) - y}; }

void Input::QueueMouseMove(Vec2 pos, std::optional<double> at) {
  Queued q{Queued::Kind::Move, 0, false, pos};
  q.at = at;
  queue_.push_back(q);
}
void Input::QueueMouseButton(int button, bool down, Vec2 pos, std::optional<double> at) {
  // BeginFrame indexes held_, down_ and up_ with this id unchecked, so other buttons must be
  // dropped here.
  if (button < 0 || button > 2) return;
  Queued q{Queued::Kind::Button, button, down, pos};
  q.at = at;
  queue_.push_back(q);
}
void Input::QueueWheel(float dy) {
  Queued q{Queued::Kind::Wheel};
  q.value = dy;
  queue_.push_back(q);
}
void Input::QueueKey(KeyCode key, bool down, std::optional<double> at) {
  Queued q{Queued::Kind::Key, key, down};
  q.at = at;
  queue_.push_back(q);
}
void Input::QueueText(std::string utf8) {
  Queued q{Queued::Kind::Text};
  q.text = std::move(utf8);
  queue_.push_back(std::move(q));
}
void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 pos, float pressure, float radius,
                       std::optional<double> at) {
  Queued q{Queued::Kind::Touch, fingerId, false, pos};
  q.at = at;
  q.phase = phase;
  q.value = pressure;
  q.radius = radius;
  queue_.push_back(q);
}

double Input::eventTime() const { return handling_ ? handlingTime_ : Time::timeAsDouble(); }

// Saves the previous event's values before overwriting them, so guards can nest: when an inner one
// ends, the outer event's time and device are back. They must therefore end in reverse order, as
// scoped locals do.
Input::HandlingEvent::HandlingEvent(Input& input, double time, InputDevice device)
    : input_(input), had_(input.handling_), time_(input.handlingTime_), device_(input.handlingDevice_) {
  input_.handling_ = true;
  input_.handlingTime_ = time;
  input_.handlingDevice_ = device;
}

Input::HandlingEvent::~HandlingEvent() {
  input_.handling_ = had_;
  input_.handlingTime_ = time_;
  input_.handlingDevice_ = device_;
}

InputDevice Input::DeviceOf(PointerEvent::Kind kind) {
  switch (kind) {
    case PointerEvent::Kind::TouchBegan:
    case PointerEvent::Kind::TouchMoved:
    case PointerEvent::Kind::TouchEnded:
    case PointerEvent::Kind::TouchCanceled: return InputDevice::Touch;
    default: return InputDevice::Mouse;
  }
}

void Input::BeginFrame() {
  // Tap intervals and touch deltaTime use this real clock, while event stamps use the game clock.
  // Every event of the frame shares this one value.
  const double now = Time::realtimeAsDouble();
  // This frame stands for the game time from the previous frame's to its own: an event is held
  // to that span (a window timestamp a little off, a script time long past), and one without a
  // time of its own happened at the frame's time.
  const double frameEnd = Time::timeAsDouble();
  const double frameStart = frameEnd - static_cast<double>(Time::deltaTime());
  const auto stamp = [&](const std::optional<double>& at) {
    // NaN needs its own test because clamp would pass it through. With a frame from 9.98 to 10.00,
    // a time of 9.90 becomes 9.98 and 10.50 becomes 10.00.
    if (!at || std::isnan(*at)) return frameEnd;
    return std::clamp(*at, frameStart, frameEnd);
  };
  // Only the edges are reset; held_ and keysHeld_ carry over until a release arrives.
  for (int b = 0; b < 3; ++b) down_[b] = up_[b] = false;
  keysDown_.clear();
  keysDownTimes_.clear();
  keysUp_.clear();
  text_.clear();
  wheel_ = {};
  frameEvents_.clear();

  // Fingers that ended last frame are gone; the rest are stationary until they move.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  std::vector<Queued> q;
  // The swap leaves queue_ empty to collect the next frame's events.
  q.swap(queue_);
  for (auto& e : q) {
    switch (e.kind) {
      case Queued::Kind::Move:
        // A repeated position makes no event, except for the first one, which may equal the
        // initial mouse_ value.
        if (!(e.pos == mouse_) || !mouseSeen_)
          frameEvents_.push_back({PointerEvent::Kind::MouseMove, 0, e.pos, 0, stamp(e.at)});
        mouse_ = e.pos;
        mouseSeen_ = true;
        break;
      case Queued::Kind::Button:
        // A press or release somewhere new first reports a move there, so the pointer has arrived
        // before the button changes.
        if (!(e.pos == mouse_)) frameEvents_.push_back({PointerEvent::Kind::MouseMove, 0, e.pos, 0, stamp(e.at)});
        mouse_ = e.pos;
        mouseSeen_ = true;
        if (e.down) {
          // Press and release in one frame leave both down_ and up_ true and held_ false. A second
          // press while held sets no new edge but is still listed as an event.
          if (!held_[e.id]) down_[e.id] = true;
          held_[e.id] = true;
          frameEvents_.push_back({PointerEvent::Kind::MouseDown, e.id, e.pos, 0, stamp(e.at)});
        } else {
          if (held_[e.id]) up_[e.id] = true;
          held_[e.id] = false;
          frameEvents_.push_back({PointerEvent::Kind::MouseUp, e.id, e.pos, 0, stamp(e.at)});
        }
        break;
      case Queued::Kind::Wheel:
        // Several wheel events add up for polling, while each keeps its own entry in frameEvents_.
        wheel_.y += e.value;
        frameEvents_.push_back({PointerEvent::Kind::Wheel, 0, mouse_, e.value, frameEnd});
        break;
      case Queued::Kind::Key:
        if (e.down) {
          // Key repeats arrive as further downs and are ignored while the key is held. keysDown_
          // and keysDownTimes_ must grow together, as they are matched by index.
          if (!Has(keysHeld_, e.id)) {
            keysHeld_.push_back(e.id);
            keysDown_.push_back(e.id);
            keysDownTimes_.push_back(stamp(e.at));
          }
        } else {
          std::erase(keysHeld_, e.id);
          keysUp_.push_back(e.id);
        }
        break;
      case Queued::Kind::Text: text_ += e.text; break;
      case Queued::Kind::Touch: {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        auto track = std::find_if(fingers_.begin(), fingers_.end(), [&](const FingerTrack& f) { return f.id == e.id; });
        if (track == fingers_.end()) {
          // A track outlives its touch, since counting taps needs the previous one after the
          // finger has lifted. The -1e9 puts that previous tap so far back that a first touch
          // counts as tap 1.
          fingers_.push_back({e.id, now, now, -1e9, {}, 0});
          track = fingers_.end() - 1;
        }
        // Several changes of one finger in a frame all count from its last change in an earlier
        // frame: a time of 0 between them would make its speed infinite.
        if (track->lastChange != now) track->changeBeforeFrame = track->lastChange;
        if (e.phase == TouchPhase::Began) {
          if (it != touches_.end()) touches_.erase(it);
          Touch t;
          t.fingerId = e.id;
          t.position = t.rawPosition = e.pos;
          t.phase = TouchPhase::Began;
          t.pressure = e.value;
          t.radius = e.radius;
          // Each tap is compared with the one just before it, so taps at 0.0, 0.4 and 0.8 s in one
          // spot count 1, 2, 3.
          const bool multi = now - track->lastBegan <= kTapInterval &&
                             Vec2::Distance(e.pos, track->lastBeganPos) <= kTapDistance;
          track->taps = multi ? track->taps + 1 : 1;
          t.tapCount = track->taps;
          t.deltaTime = static_cast<float>(now - track->changeBeforeFrame);
          track->lastBegan = now;
          track->lastBeganPos = e.pos;
          track->lastChange = now;
          touches_.push_back(t);
          frameEvents_.push_back({PointerEvent::Kind::TouchBegan, e.id, e.pos, 0, stamp(e.at)});
        } else if (it != touches_.end()) {
          Touch& t = *it;
          // Must come before position is updated. Moves add up: from x 100 to 110 to 125 in one
          // frame gives 25.
          t.deltaPosition += e.pos - t.position;
          t.position = e.pos;
          t.pressure = e.value;
          // Needs the old radius, so it is taken before the new one is stored.
          t.radiusVariance = std::abs(e.radius - t.radius);
          t.radius = e.radius;
          t.deltaTime = static_cast<float>(now - track->changeBeforeFrame);
          track->lastChange = now;
          // A finger that begins and moves in one frame still polls as Began, so the start is not
          // missed; the move is in frameEvents_.
          if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
            // Ended within the same frame wins over a later move of the same finger.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            frameEvents_.push_back({PointerEvent::Kind::TouchMoved, e.id, e.pos, 0, stamp(e.at)});
          } else {
            t.phase = e.phase;
            frameEvents_.push_back(
                {e.phase == TouchPhase::Ended ? PointerEvent::Kind::TouchEnded : PointerEvent::Kind::TouchCanceled,
                 e.id, e.pos, 0, stamp(e.at)});
          }
        }
        break;
      }
    }
  }
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && Current().held_[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && Current().down_[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && Current().up_[b]; }
Vec2 Input::mousePosition() { return Current().mouse_; }
Vec2 Input::mouseScrollDelta() { return Current().wheel_; }
float Input::GetAxis(std::string_view name) {
  // One notch of a wheel is one line of scrolling; the axis counts it as a tenth.
  if (name == "Mouse ScrollWheel") return Current().wheel_.y * 0.1f;
  // Static, so an unknown name is logged once per process, not once per World.
  static std::vector<std::string> reported;
  if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
    reported.emplace_back(name);
    Log::Error("Input axis " + std::string(name) + " is not set up");
  }
  return 0;
}
bool Input::IsMousePresent() { return !Application::IsMobilePlatform(); }
int Input::touchCount() { return static_cast<int>(Current().touches_.size()); }
Touch Input::GetTouch(int index) {
  auto& t = Current().touches_;
  // The default Touch returned here reads as finger 0 in phase Began; only touchCount() tells it
  // from a real one.
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[index];
}
const std::vector<Touch>& Input::touches() { return Current().touches_; }
bool Input::IsTouchSupported() { return Current().touchSupported_ || Application::IsMobilePlatform(); }
bool Input::GetKey(KeyCode k) { return Has(Current().keysHeld_, k); }
bool Input::GetKeyDown(KeyCode k) { return Has(Current().keysDown_, k); }
bool Input::GetKeyUp(KeyCode k) { return Has(Current().keysUp_, k); }
bool Input::IsAnyKey() {
  auto& in = Current();
  // Mouse buttons count as keys here, touches do not.
  return !in.keysHeld_.empty() || in.held_[0] || in.held_[1] || in.held_[2];
}
bool Input::IsAnyKeyDown() {
  auto& in = Current();
  return !in.keysDown_.empty() || in.down_[0] || in.down_[1] || in.down_[2];
}
const std::string& Input::inputString() { return Current().text_; }

}  // namespace engine
