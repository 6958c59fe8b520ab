/*
 * Moves a camera by pointer. A world point is taken when a drag starts, and later frames shift the
 * camera by the gap between that point and the one now under the pointer, then clamp it to the
 * map. Update works in two states, looking for a press while idle and following the pointer while
 * dragging, with separate paths for mouse and touch. FixedUpdate advances two timers, one delaying
 * a mouse drag and one returning the camera to its target. Starting a drag unbinds the follow
 * component, and ending it schedules the rebind.
 */
#include "game/camera/SimpleCameraDrag.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/Global.h"

using engine::Input;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kPi = 3.14159265358979f;
}

void SimpleCameraDrag::Awake() {
  instance_ = engine::Ref<SimpleCameraDrag>(this);
  模式 = Global::手机模式 ? 操控模式::触屏 : 操控模式::鼠标;
  if (BindObj) {
    // A followed target never pulls the camera outside the map.
    engine::Ref<SimpleCameraDrag> self(this);
    // The callback may be called after this component is gone, so it holds a Ref and then hands
    // the position back unchanged.
    BindObj->SetPosFun = [self](Vec3 p) { return self ? self->计算限制位置(p) : p; };
  }
}

void SimpleCameraDrag::Start() { 重新计算限制位置(); }

void SimpleCameraDrag::FixedUpdate() {
  AliveTime.FixedUpDate();
  生效计时.FixedUpDate();
}

void SimpleCameraDrag::Update() {
  if (状态 == 拖拽状态::开始拖拽) {
    if (模式 == 操控模式::鼠标) PC_拖拽中();
    else 移动端_拖拽中();
  } else {
    // Refreshed only while idle, so a pointer that crosses the UI in the middle of a drag does not
    // interrupt it.
    可用拖拽 = 可拖拽();
    if (可用拖拽) {
      if (模式 == 操控模式::鼠标) PC_检测拖拽();
      else 移动端_检测拖拽();
    }
  }
  if (Text) Text->text = StatusText();
}

std::string SimpleCameraDrag::StatusText() const {
  return fmt::format("可用拖拽:{}\r\n拖拽状态:{}\r\n操控模式:{}\r\ntouchStart:({:.2f}, {:.2f}, {:.2f})\r\nDragTouch:{}",
                     可用拖拽 ? "True" : "False", engine::EnumName(状态), engine::EnumName(模式), touchStart.x,
                     touchStart.y, touchStart.z, [&] {
                       switch (DragTouch().phase) {
                         case engine::TouchPhase::Began: return "Began";
                         case engine::TouchPhase::Moved: return "Moved";
                         case engine::TouchPhase::Stationary: return "Stationary";
                         case engine::TouchPhase::Ended: return "Ended";
                         case engine::TouchPhase::Canceled: return "Canceled";
                       }
                       return "Began";
                     }());
}

engine::Touch SimpleCameraDrag::DragTouch() const {
  for (const auto& t : Input::touches())
    if (t.fingerId == 触摸id) return t;
  return {};
}

bool SimpleCameraDrag::可拖拽() { return 模式 == 操控模式::鼠标 ? PC_可拖拽() : 移动端_可拖拽(); }

bool SimpleCameraDrag::PC_可拖拽() {
  engine::ui::EventSystem* es = engine::ui::EventSystem::CurrentOrNull();
  if (!es) {
    engine::Log::Info("1");
    return true;
  }
  if (es->IsPointerOverGameObject()) {
    engine::Log::Info("2");
    return false;
  }
  return true;
}

// Only a first finger that has just landed is tested against the UI. With no finger, or one past
// its Began phase, the answer is true, and the detection step decides whether a drag starts.
bool SimpleCameraDrag::移动端_可拖拽() {
  if (Input::touchCount() == 0) return true;
  const engine::Touch first = Input::GetTouch(0);
  if (first.phase != engine::TouchPhase::Began) return true;
  engine::ui::EventSystem* es = engine::ui::EventSystem::CurrentOrNull();
  return !es || !es->IsPointerOverGameObject(first.fingerId);
}

void SimpleCameraDrag::PC_检测拖拽() {
  if (Input::GetMouseButtonDown(0)) 拖拽生效计时开始();
  if (Input::GetMouseButtonUp(0)) 生效计时.Stop();
}

void SimpleCameraDrag::拖拽生效计时开始() {
  // While a return is scheduled the hold time is skipped, so a second drag soon after the first
  // starts on the press itself.
  if (回归中) {
    开始拖拽(Input::mousePosition());
    return;
  }
  engine::Ref<SimpleCameraDrag> self(this);
  生效计时.StartTime(生效时间, [self] {
    if (!self) return;
    self->生效计时.Stop();
    // The point grabbed is the one under the pointer when the timer fires, not where the button
    // went down.
    self->开始拖拽(Input::mousePosition());
  });
}

void SimpleCameraDrag::移动端_检测拖拽() {
  if (Input::touchCount() != 1) return;
  const engine::Touch t = Input::GetTouch(0);
  if (t.phase != engine::TouchPhase::Began) return;
  触摸id = t.fingerId;
  开始拖拽(t.position);
}

void SimpleCameraDrag::开始拖拽(Vec2 screenPoint) {
  // A line of sight that misses the map grabs nothing, rather than the origin.
  const auto w = 获取对应的世界坐标(screenPoint);
  if (!w) return;
  touchStart = *w;
  状态 = 拖拽状态::开始拖拽;
  停止回归();
}

void SimpleCameraDrag::PC_拖拽中() {
  const bool held = Input::GetMouseButton(0);
  if (held) 拖拽进行(Input::mousePosition());
  // A release seen in the frame the drag started (a click) ends it now, not never.
  if (Input::GetMouseButtonUp(0) || !held) 拖拽结束();
}

void SimpleCameraDrag::移动端_拖拽中() {
  const engine::Touch t = DragTouch();
  if (t.phase == engine::TouchPhase::Moved) 拖拽进行(t.position);
  if (Input::touchCount() == 0 || t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
    拖拽结束();
}

void SimpleCameraDrag::拖拽进行(Vec2 screenPoint) {
  if (!mainCamera) return;
  const auto w = 获取对应的世界坐标(screenPoint);
  if (!w) return;
  engine::Transform* t = mainCamera->transform();
  // With x = 3 grabbed and the pointer now over x = 5, the camera moves by 3 - 5 = -2, which
  // brings x = 3 back under the pointer. touchStart stays fixed during the drag, so the gap is
  // measured afresh each time.
  t->SetPosition(t->position() + (touchStart - *w));
  限制位置();
}

void SimpleCameraDrag::拖拽结束() {
  状态 = 拖拽状态::空闲;
  touchStart = Vec3::zero();
  延迟回归();
}

std::optional<Vec3> SimpleCameraDrag::获取对应的世界坐标(Vec2 p) const {
  if (!mainCamera) return std::nullopt;
  if (mainCamera->orthographic) return mainCamera->ScreenToWorldPoint({p.x, p.y, 0});
  const engine::Ray ray = mainCamera->ScreenPointToRay(p);
  float enter = 0;
  if (!engine::Plane({0, 0, 1}, Vec3::zero()).Raycast(ray, enter)) return std::nullopt;
  return ray.GetPoint(enter);
}

void SimpleCameraDrag::延迟回归() {
  回归中 = true;
  engine::Ref<SimpleCameraDrag> self(this);
  AliveTime.StartTime(回归时间, [self] {
    if (self) self->视野回归();
  });
}

void SimpleCameraDrag::视野回归() {
  // Already following: the return is over all the same, so later presses wait their hold time.
  if (BindObj && BindObj->IsBind) {
    回归中 = false;
    return;
  }
  AliveTime.Stop();
  if (BindObj) BindObj->IsBind = true;
  回归中 = false;
}

void SimpleCameraDrag::停止回归() {
  AliveTime.Stop();
  if (BindObj) BindObj->IsBind = false;
}

void SimpleCameraDrag::计算相机视野大小() {
  if (!mainCamera) return;
  float h = 0;
  if (mainCamera->orthographic) {
    h = 2 * mainCamera->orthographicSize;
  } else {
    // Kept short of 180 degrees, where the tangent of the half angle grows without bound.
    const float fov = std::clamp(mainCamera->fieldOfView, 1e-3f, 179.f);
    // Height of the view on the plane z = 0. fov * kPi / 360 is half the angle in radians, so 60
    // degrees at a distance of 10 gives 10 * 2 * tan(30°), about 11.55.
    h = std::fabs(mainCamera->position().z) * 2 * std::tan(fov * kPi / 360.f);
  }
  相机视野大小 = {h * std::max(mainCamera->aspect(), 0.f), h};
}

void SimpleCameraDrag::重新计算限制位置() {
  世界边界矩形 = 四角.Rect();
  计算相机视野大小();
  limitsKnown_ = true;
}

void SimpleCameraDrag::限制位置() {
  if (!mainCamera) return;
  engine::Transform* t = mainCamera->transform();
  t->SetPosition(计算限制位置(t->position()));
}

void SimpleCameraDrag::重新定位() {
  // The limits come first, because the clamp reads the rectangle and view size they store.
  重新计算限制位置();
  限制位置();
}

Vec3 SimpleCameraDrag::计算限制位置(Vec3 target) {
  // The callback set in Awake can ask for a position before Start has run, so the limits are
  // worked out on first use.
  if (!limitsKnown_) 重新计算限制位置();
  const engine::Rect& r = 世界边界矩形;
  const float b = 边界缓冲;
  auto clampAxis = [b](float v, float view, float lo, float hi) {
    // A view as large as the map or larger cannot fit inside it, so it is centred: a view of 50
    // over 0 to 40 gives 20.
    if (view >= hi - lo) return (lo + hi) / 2;
    const float half = view / 2;
    // With a view of 10, a map from 0 to 40 and a buffer of 0.05, the view's edge may not pass
    // 0.5. For v = 3 the edge lies at -2, so v becomes 3 + 0.5 + 2 = 5.5. The next line mirrors
    // this at the upper end.
    if (v - half < lo + view * b) return v + (lo + view * b) - (v - half);
    if (v + half > hi - view * b) return v - ((v + half) - (hi - view * b));
    return v;
  };
  Vec3 out = target;
  if (启用X限制) out.x = clampAxis(target.x, 相机视野大小.x, r.xMin(), r.xMax());
  if (启用Y限制) out.y = clampAxis(target.y, 相机视野大小.y, r.yMin(), r.yMax());
  // Depth is the camera's own, so a followed target's z never changes its distance from the map.
  out.z = mainCamera ? mainCamera->position().z : target.z;
  return out;
}
