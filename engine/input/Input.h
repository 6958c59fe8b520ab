#pragma once
// Mouse, touches, wheel and keys for the current World. Events are queued (from SDL or a script)
// and applied at the start of the next frame (FramePhase::Input, order 0), so every query of a
// frame sees the same state. The ordered list of the frame's pointer events is kept as well: a
// click whose press and release fall in one frame must still reach the UI as down, then up.
//
// Every event also carries its own time on the game clock: the window's event timestamp, a
// script's time, a bot's due time. A frame handles its events together, but a tap between two
// frames happened between them, and what is timed by taps (a race against the clock) takes the
// event's time, held to the frame that handles it, not the frame's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin bottom-left
  Vec2 rawPosition;
  Vec2 deltaPosition;   // since the previous frame
  float deltaTime = 0;  // since the previous change of this finger
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
  float pressure = 1;
  float maximumPossiblePressure = 1;
  float radius = 0;
  float radiusVariance = 0;
};

// Keys are SDL keycodes; KeyFromName("space"), KeyFromName("a"), KeyFromName("escape") ...
using KeyCode = int32_t;
KeyCode KeyFromName(std::string_view name);
std::string KeyName(KeyCode key);

// What an input event came from.
enum class InputDevice { None, Mouse, Touch, Key };

// One pointer event of the frame, in the order it happened.
struct PointerEvent {
  enum class Kind { MouseMove, MouseDown, MouseUp, TouchBegan, TouchMoved, TouchEnded, TouchCanceled, Wheel };
  Kind kind;
  int id = 0;       // mouse button (0 left, 1 right, 2 middle) or finger id
  Vec2 position{};  // screen pixels, origin bottom-left
  float wheel = 0;  // Wheel: lines scrolled, positive up
  double time = 0;  // on the game clock, within the frame that handles it
};

class Input : public Service {
 public:
  explicit Input(World& world);
  ~Input() override;

  static Input& Current();

  // Queries (Unity-like).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static Vec2 mouseScrollDelta();
  // A named axis. "Mouse ScrollWheel": the wheel in axis units, 0.1 per notch, positive up.
  // Unknown names answer 0 and are reported once.
  static float GetAxis(std::string_view name);
  static bool IsMousePresent();
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool IsTouchSupported();
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool IsAnyKey();
  static bool IsAnyKeyDown();
  // Characters typed this frame (UTF-8), for text fields.
  static const std::string& inputString();

  // This frame's pointer events in order.
  const std::vector<PointerEvent>& frameEvents() const { return frameEvents_; }
  // The keys pressed this frame, in the order they went down; a key pressed, released and
  // pressed again within the frame is in it twice. A key held down is not pressed again.
  const std::vector<KeyCode>& frameKeysDown() const { return keysDown_; }
  // When each of frameKeysDown() went down, on the game clock, index by index.
  const std::vector<double>& frameKeyDownTimes() const { return keysDownTimes_; }

  // The event being handled now: its time on the game clock and what it came from. Whoever hands
  // an event on says so with a HandlingEvent (the event system for each pointer event, the game's
  // keys for each key); outside of one, the frame's own time and no device.
  double eventTime() const;
  InputDevice eventDevice() const { return handling_ ? handlingDevice_ : InputDevice::None; }
  class HandlingEvent {
   public:
    HandlingEvent(Input& input, double time, InputDevice device);
    ~HandlingEvent();
    HandlingEvent(const HandlingEvent&) = delete;
    HandlingEvent& operator=(const HandlingEvent&) = delete;

   private:
    Input& input_;
    bool had_;
    double time_;
    InputDevice device_;
  };
  static InputDevice DeviceOf(PointerEvent::Kind kind);

  // Feeding. Positions in screen pixels with the origin at the bottom-left. `at` is when the event
  // happened on the game clock; the frame that takes it in holds it to its own span (from the
  // previous frame's time to its own). Without it the event happened at the frame's time.
  void QueueMouseMove(Vec2 pos, std::optional<double> at = std::nullopt);
  void QueueMouseButton(int button, bool down, Vec2 pos, std::optional<double> at = std::nullopt);
  void QueueWheel(float dy);
  void QueueKey(KeyCode key, bool down, std::optional<double> at = std::nullopt);
  void QueueText(std::string utf8);
  void QueueTouch(int fingerId, TouchPhase phase, Vec2 pos, float pressure = 1, float radius = 0,
                  std::optional<double> at = std::nullopt);
  void SetTouchSupported(bool on) { touchSupported_ = on; }
  // Design pixels from the top-left (scripts, the runner) to screen pixels from the bottom-left.
  static Vec2 FromTopLeft(float x, float y);

 private:
  void BeginFrame();

  struct Queued {
    enum class Kind { Move, Button, Wheel, Key, Text, Touch } kind;
    int id = 0;
    bool down = false;
    Vec2 pos{};
    float value = 0;
    float radius = 0;
    TouchPhase phase = TouchPhase::Began;
    std::string text{};
    std::optional<double> at{};
  };

  World& world_;
  int hook_ = 0;
  std::vector<Queued> queue_;
  std::vector<PointerEvent> frameEvents_;
  bool held_[3] = {false, false, false};
  bool down_[3] = {false, false, false};
  bool up_[3] = {false, false, false};
  Vec2 mouse_;
  bool mouseSeen_ = false;
  Vec2 wheel_;
  std::vector<KeyCode> keysHeld_, keysDown_, keysUp_;
  std::vector<double> keysDownTimes_;
  bool handling_ = false;
  double handlingTime_ = 0;
  InputDevice handlingDevice_ = InputDevice::None;
  std::string text_;
  std::vector<Touch> touches_;
  struct FingerTrack {
    int id;
    double lastChange;
    double changeBeforeFrame;  // lastChange as it stood before this frame's events
    double lastBegan;
    Vec2 lastBeganPos;
    int taps;
  };
  std::vector<FingerTrack> fingers_;
  bool touchSupported_ = false;
};

}  // namespace engine
