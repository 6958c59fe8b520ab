#pragma once
// A development overlay of what the touch screen reports: device facts, every current touch with
// its phase, position, movement, pressure and duration, and optionally a short history. It
// refreshes ten times a second by default, builds its own panel when none is wired, and lists the
// touches in the GUI pass when it has no visible text. It keeps to unscaled time, so a paused or
// slowed game still shows live touches, and stays hidden in release builds unless asked.
#include <deque>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TouchInfoDisplay : public engine::Component {
 public:
  bool showInEditor = true;     // kept for the editor; no effect here
  bool showInBuild = true;      // the overlay's object is switched on at start only when true
  bool showInRelease = false;   // shown in a release build too
  float updateInterval = 0.1f;  // seconds between two refreshes
  engine::Ref<engine::ui::Text> displayText;
  engine::Ref<engine::ui::RectTransform> panel;
  bool showDeviceInfo = true;
  bool showAllTouches = true;  // kept for the editor; every touch is always listed
  bool showTouchHistory = false;
  int maxHistoryCount = 10;

  // Switches the overlay's object, and the panel it built for itself, on or off.
  void ToggleDisplay(bool show);
  // "触点:{n}" and ",ID{id}[{phase}]" for every touch.
  std::string GetTouchSummary() const;

  // The report of the last refresh, and the history samples, oldest first.
  const std::string& report() const { return builder_; }
  const std::deque<std::string>& history() const { return touchHistory_; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnGUI() override;

 private:
  void CreateDefaultDisplay();
  void AppendDevice();
  void AppendTouches(float now);
  void AppendHistory();
  void RecordSample(float now);

  std::string builder_;
  float lastUpdateTime_ = 0;
  std::deque<std::string> touchHistory_;
  std::map<int, float> touchStartTimes_;
  bool ownsPanel_ = false;
};

// The English name of a phase: Began, Moved, Stationary, Ended or Canceled.
const char* TouchPhaseName(engine::TouchPhase phase);
