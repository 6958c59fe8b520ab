#pragma once
// A marker that swings about its resting angle: out and back twice, then a pause, for ever.
#include "engine/core/Component.h"

class Mark : public engine::Component {
 public:
  float swingAngle = 15;            // degrees each way
  float halfSwingDuration = 0.25f;  // seconds per half swing
  float pauseDuration = 1;          // seconds still after each double swing

  void Start() override;
  // Follows the calm-motion switch: the marker rests at its angle while it is on.
  void Update() override;
  void OnDestroy() override;

 private:
  void Swing();
  float _animZ = 0;  // the current angle, written into the object's z rotation
  float _restZ = 0;
  bool _swinging = false;
};
