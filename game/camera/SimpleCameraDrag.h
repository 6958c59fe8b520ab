#pragma once
// Dragging a camera over a bounded 2D map: the grabbed world point stays under the pointer, the
// view stays inside the map with a small inner margin, and a while after the last drag or zoom
// the camera goes back to following its target (through the BindObj on the camera).
//
// The mouse must be held a moment before a drag starts, so short clicks never drag; a finger
// drags at once. The zoom (SmoothCameraFOVZoom) shares this state: it stops and schedules the
// return, and clamps the camera again while the view's size changes.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ui/BindObj.h"
#include "game/util/AliveTime.h"

class SmoothCameraFOVZoom;

// The map's world rectangle, from two of its corners, grown by Margin on every side.
struct 长方形 {
  engine::Vec3 左上角, 右上角, 左下角, 右下角;  // only 右上角 and 左下角 are read
  float Margin = 0;

  float left() const { return 左下角.x - Margin; }
  float right() const { return 右上角.x + Margin; }
  float bottom() const { return 左下角.y - Margin; }
  float top() const { return 右上角.y + Margin; }
  float width() const { return right() - left(); }
  float height() const { return top() - bottom(); }
  engine::Vec3 LeftTop() const { return {left(), top(), 0}; }
  engine::Vec3 RightTop() const { return {right(), top(), 0}; }
  engine::Vec3 RightBottom() const { return {right(), bottom(), 0}; }
  engine::Vec3 LeftBottom() const { return {left(), bottom(), 0}; }
  engine::Rect Rect() const { return {left(), bottom(), width(), height()}; }
  std::vector<engine::Vec3> vector3s() const { return {LeftTop(), RightTop(), RightBottom(), LeftBottom()}; }
};

class SimpleCameraDrag : public engine::Component {
 public:
  enum class 操控模式 : int32_t { 鼠标 = 0, 触屏 = 1 };
  enum class 拖拽状态 : int32_t { 空闲 = 0, 开始拖拽 = 1 };

  engine::Ref<::BindObj> BindObj;                // the camera's follow component; required
  engine::Ref<engine::Camera> mainCamera;        // the camera that is moved; required
  engine::Ref<engine::ui::Canvas> ignoreCanvas;  // kept for the scenes that set it
  float dragSpeed = 0.05f;                       // kept for the scenes that set it
  float 生效时间 = 0.5f;                         // how long the mouse is held before a drag starts
  float 回归时间 = 2;                            // seconds after a drag or zoom until the camera follows again
  ::AliveTime AliveTime;                         // the return timer
  // The hold timer. It is apart from the return timer, so letting go of a short click cannot
  // cancel a return that is already on its way.
  ::AliveTime 生效计时;
  engine::Ref<engine::ui::Text> Text;  // optional status text
  engine::Ref<::SmoothCameraFOVZoom> SmoothCameraFOVZoom;
  engine::Vec3 touchStart;  // world point grabbed at the start of the drag
  bool 可用拖拽 = true;
  拖拽状态 状态 = 拖拽状态::空闲;
  操控模式 模式 = 操控模式::鼠标;
  bool 回归中 = false;  // a return to the target is scheduled
  int 触摸id = 0;
  长方形 四角;
  bool 启用X限制 = true;
  bool 启用Y限制 = true;
  float 边界缓冲 = 0.05f;  // inner margin, as a fraction of the view's size
  engine::Rect 世界边界矩形;
  engine::Vec2 相机视野大小;

  // The last one created.
  static SimpleCameraDrag* Instance() { return instance_.get(); }

  bool 触屏滑动中() const { return 模式 == 操控模式::触屏 && 状态 == 拖拽状态::开始拖拽; }
  engine::Touch DragTouch() const;

  void 视野回归();
  void 延迟回归();
  void 停止回归();
  void 限制位置();
  void 重新定位();
  void 重新计算限制位置();
  engine::Vec3 计算限制位置(engine::Vec3 target);
  void 计算相机视野大小();
  // Whether a drag may begin now, in the current mode.
  bool 可拖拽();
  // The world point under a screen point, on the map plane z = 0 for a perspective camera;
  // none when the line of sight misses the plane.
  std::optional<engine::Vec3> 获取对应的世界坐标(engine::Vec2 screenPoint) const;
  std::string StatusText() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  bool PC_可拖拽();
  bool 移动端_可拖拽();
  void PC_检测拖拽();
  void 移动端_检测拖拽();
  void 拖拽生效计时开始();
  void 开始拖拽(engine::Vec2 screenPoint);
  void PC_拖拽中();
  void 移动端_拖拽中();
  void 拖拽进行(engine::Vec2 screenPoint);
  void 拖拽结束();

  bool limitsKnown_ = false;
  static inline engine::Ref<SimpleCameraDrag> instance_;
};

template <>
struct engine::EnumTraits<SimpleCameraDrag::操控模式> {
  static constexpr std::array<EnumMember<SimpleCameraDrag::操控模式>, 2> members{{
      {SimpleCameraDrag::操控模式::鼠标, "鼠标", "mouse"},
      {SimpleCameraDrag::操控模式::触屏, "触屏", "touch screen"},
  }};
};
template <>
struct engine::EnumTraits<SimpleCameraDrag::拖拽状态> {
  static constexpr std::array<EnumMember<SimpleCameraDrag::拖拽状态>, 2> members{{
      {SimpleCameraDrag::拖拽状态::空闲, "空闲", "idle"},
      {SimpleCameraDrag::拖拽状态::开始拖拽, "开始拖拽", "dragging"},
  }};
};
