#pragma once
// Keeps its object on a world point every frame: a followed object, a point from a function or a
// fixed point, in that order of choice, plus an offset. With a limiting camera an off-screen
// point is brought to the border of that camera's view, so a marker shows where its target lies.
#include <array>
#include <functional>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class BindObj : public engine::Component {
 public:
  engine::Ref<engine::GameObject> 绑定对象;    // followed object (first choice)
  engine::Vec3 BindPoint;                      // fixed point (third choice)
  std::function<engine::Vec3()> BindPointFun;  // point source (second choice)
  engine::Vec3 Offset;
  std::function<void()> BeforeDestroy;  // run by ChatBubble::Destroy before the object goes
  bool IsBind = false;
  bool 限制在窗口内 = false;  // kept for the screens that set it; nothing reads it
  // Write the position just before the canvases are drawn, after every update of the frame.
  bool 强制更新 = false;
  // Maps the computed point to the position written (identity when empty).
  std::function<engine::Vec3(engine::Vec3)> SetPosFun;
  float 百分比边距 = 0.05f;  // viewport margin of the clamp, per side
  float 固定边距 = 0.05f;    // pixel margin of the clamp, per side; used instead when above 0
  engine::Ref<engine::Camera> 限制相机;

  void Bind(engine::GameObject* obj);
  void Bind(engine::Vec3 bindPoint);
  void Bind(std::function<engine::Vec3()> bindPointFun);
  void 窗口限制(engine::Camera* camera);

  // `pos` kept on the limiting camera's view, judged by where the target itself is.
  engine::Vec3 屏幕外(engine::Vec3 pos);
  // Where the camera's line of sight to `世界位置` leaves the view (inset by the margins), or
  // the point itself when it is in view.
  engine::Vec3 计算屏幕边界交点(engine::Vec3 世界位置, float 边距, float 固定像素边距);
  // The same found in viewport terms: projected from the view's centre onto the safe rectangle.
  engine::Vec3 使用数学方法计算(engine::Vec3 世界位置, float 边距, float 固定像素边距);

  void 更新位置();
  engine::Vec3 Pos() const { return pos_; }

  void Start() override;
  void LateUpdate() override { 更新位置(); }
  void OnDestroy() override;

  // Before the canvases are drawn (the frame's layout pass).
  void WriteBeforeCanvases();

 private:
  // The target's own point: the followed object's position, else the function's, else the fixed
  // point; the clamp measures from it.
  engine::Vec3 TargetPoint() const;
  engine::Vec3 ClampTo(engine::Vec3 pos, engine::Vec3 target);
  void Write();
  engine::Vec3 pos_;
  bool listed_ = false;
};
