#pragma once
// Mouse, touches, wheel and keys for the current World. Events are queued (from SDL or a script)
// and applied at the start of the next frame (FramePhase::Input, order 0), so every query of a
// frame sees the same state. The ordered list of the frame's pointer events is kept as well: a
// click whose press and release fall in one frame must still reach the UI as down, then up.
#include <cstdint>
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

// One pointer event of the frame, in the order it happened.
struct PointerEvent {
  enum class Kind { MouseMove, MouseDown, MouseUp, TouchBegan, TouchMoved, TouchEnded, TouchCanceled, Wheel };
  Kind kind;
  int id = 0;       // mouse button (0 left, 1 right, 2 middle) or finger id
  Vec2 position{};  // screen pixels, origin bottom-left
  float wheel = 0;  // Wheel: lines scrolled, positive up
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

  // Feeding. Positions in screen pixels with the origin at the bottom-left.
  void QueueMouseMove(Vec2 pos);
  void QueueMouseButton(int button, bool down, Vec2 pos);
  void QueueWheel(float dy);
  void QueueKey(KeyCode key, bool down);
  void QueueText(std::string utf8);
  void QueueTouch(int fingerId, TouchPhase phase, Vec2 pos, float pressure = 1, float radius = 0);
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
