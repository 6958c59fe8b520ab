#pragma once
// Views: panels that fade in and out through their canvas group while any number of their
// elements slide in from outside the screen, wave after wave, and slide out again together.
// A closed view is transparent and lets clicks through; nothing is ever deactivated.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "game/ui/ScreenCompatibility.h"
#include "game/util/CheckOffExtensions.h"

enum class ShowStatus : int32_t { 展示 = 0, 隐藏 = 1, 动画中 = 2 };

// Where an element waits while its view is closed: just beyond the canvas edge of that side, the
// edge taken from the canvas's own design size (its full height above and below, half its width
// to the sides, counted from the middle of the canvas whatever the element is anchored to). Any
// value outside the four means that the scene sets the element's hidden position itself.
enum class HideDirection : int32_t { 上 = 0, 下 = 1, 左 = 2, 右 = 3 };

template <>
struct engine::EnumTraits<ShowStatus> {
  static constexpr std::array<EnumMember<ShowStatus>, 3> members{{
      {ShowStatus::展示, "展示", "shown"},
      {ShowStatus::隐藏, "隐藏", "hidden"},
      {ShowStatus::动画中, "动画中", "animating"},
  }};
};

template <>
struct engine::EnumTraits<HideDirection> {
  static constexpr std::array<EnumMember<HideDirection>, 4> members{{
      {HideDirection::上, "上", "up"},
      {HideDirection::下, "下", "down"},
      {HideDirection::左, "左", "left"},
      {HideDirection::右, "右", "right"},
  }};
};

// One sliding element of a view.
struct ViewChild {
  engine::Ref<engine::GameObject> elementObject;
  HideDirection Direction = HideDirection::上;
  float ShowDuration = 0.35f;
  float CloseDuration = 0.2f;
  float delay = 0;  // kept with the scene; nothing reads it
  // Elements that slide in once this one has arrived.
  std::vector<ViewChild> NextChilds;
  engine::Vec3 ShowPosition;
  engine::Vec3 HidePosition;         // set by the scene when Direction is none of the four
  engine::Vec3 Offset;               // HidePosition − ShowPosition
  engine::ui::UIEvent<> StartEvent;  // kept with the scene; nothing raises it
  engine::ui::UIEvent<> EndEvent;    // raised when this element's own slide ends

  engine::ui::RectTransform* Rect() const;
  // The show position was read from the scene; it is never read again.
  bool captured = false;
};

class UIView : public ScreenCompatibility {
 public:
  std::vector<ViewChild> Childs;
  ShowStatus Status = ShowStatus::展示;
  bool InitShow = true;
  bool IsShow = false;
  bool StaticSwitch = false;
  bool ChangeRaycasts = true;
  bool ChangeAlpha = true;
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;
  float ShowDuration = 0.35f;
  float CloseDuration = 0.2f;
  ::ClickOff ClickOff;
  std::function<void()> ShowAnimationEndFun;
  std::function<void()> CloseAnimationEndFun;

  void Awake() override;
  void Update() override;

  virtual void Show();
  virtual void Close();
  virtual void ShowAnimationStart() {}
  virtual void CloseAnimationStart() {}
  virtual void ShowAnimationEnd();
  virtual void CloseAnimationEnd();

  // One wave over the first elements / every element, by the current IsShow; no state changes.
  void ShowAnimation();
  void CloseAnimation();
  // Slides one element in or out, then runs `end`.
  void ShowChild(ViewChild& child, bool isShow, std::function<void()> end = {});
  // t while (the given or the current visibility) is shown, else 1 − t.
  float GetM(float t, std::optional<bool> isShow = std::nullopt) const;
  // Shown or hidden at once, without animation or callbacks.
  void ApplyInstantVisibleState(bool visible);

  // Every element of all waves, depth first, each once.
  const std::vector<ViewChild*>& AllChilds() const { return AllChilds_; }
  // The design size the hidden positions are computed for: the reference resolution of the
  // canvas the view sits on (its own size when it does not scale), 1080 × 1920 without a canvas.
  engine::Vec2 CanvasReferenceSize() const;

 private:
  engine::ui::Canvas* RootCanvas() const;
  void EnsureCanvasGroup();
  void CollectChilds();
  void CapturePositions();
  void ShowChilds(std::vector<ViewChild>& list);
  void SetRaycasts(bool on);
  void SetAlpha(float a);

  std::vector<ViewChild*> AllChilds_;
};
