#pragma once
// Zooming a perspective camera by its field of view: the wheel in mouse mode, a two-finger pinch
// in touch mode. The wanted field of view moves in steps and the camera's follows it smoothly;
// while it changes, the drag's map limits follow the view's size.
#include <array>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "game/camera/SimpleCameraDrag.h"

class SmoothCameraFOVZoom : public engine::Component {
 public:
  enum class 缩放状态 : int32_t { 空闲 = 0, 开始缩放 = 1 };

  engine::Ref<engine::Camera> 目标相机;  // the main camera at start when unset
  float 最小视野 = 20;
  float 最大视野 = 60;
  float 缩放灵敏度 = 0.5f;  // degrees per pixel of pinch; the wheel uses −20 × this per axis unit
  float 平滑时间 = 0.2f;
  float 初始视野 = 60;
  float 初始距离 = 0;  // pinch distance of the previous step
  float 目标视野 = 60;
  float 视野变化速度 = 0;
  engine::Ref<::SimpleCameraDrag> SimpleCameraDrag;  // required
  缩放状态 状态 = 缩放状态::空闲;
  int 触摸1id = 0, 触摸2id = 0;
  engine::Vec2 初始A点;

  SimpleCameraDrag::操控模式 模式() const;
  bool 可拖拽();
  engine::Touch ZoomTouchA() const;
  engine::Touch ZoomTouchB() const;

  // The field of view at which the whole map just fits; stored in 最大视野 and returned. A
  // camera on the map's plane or a view without width leaves 最大视野 as it is.
  int 计算最大视野(const 长方形& map);
  void 缩放进行(float change);

  void Start() override;
  void Update() override;
  void OnGUI() override;
  // Where its three lines go in the GUI pass, in screen pixels from the top-left: below the corner
  // the touch overlay's panel takes, unless the scene puts them elsewhere.
  engine::Rect guiArea{10, 640, 420, 200};

 private:
  void 应用平滑视野();
  void PC_缩放中();
  void 移动端_检测缩放();
  void 缩放开始(engine::Vec2 a, engine::Vec2 b);
  void 移动端_缩放中();
  void 缩放结束();
};

template <>
struct engine::EnumTraits<SmoothCameraFOVZoom::缩放状态> {
  static constexpr std::array<EnumMember<SmoothCameraFOVZoom::缩放状态>, 2> members{{
      {SmoothCameraFOVZoom::缩放状态::空闲, "空闲", "idle"},
      {SmoothCameraFOVZoom::缩放状态::开始缩放, "开始缩放", "zooming"},
  }};
};
