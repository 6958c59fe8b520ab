#include "game/ui/UIView.h"

#include <unordered_set>

#include "engine/ui/UI.h"
#include "game/ui/UIPlatform.h"
#include "game/util/ComponentExtensions.h"

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec3;

namespace {

// The design this game is drawn for; a view outside any canvas hides its elements beyond it.
constexpr Vec2 kDesignSize{1080, 1920};

void Collect(std::vector<ViewChild>& list, std::vector<ViewChild*>& out, std::unordered_set<const ViewChild*>& seen) {
  for (ViewChild& c : list) {
    if (!seen.insert(&c).second) continue;
    out.push_back(&c);
    Collect(c.NextChilds, out, seen);
  }
}

// How far the point an element's anchored position counts from (its anchor reference point)
// stands from the middle of the canvas, in the canvas's units; nothing without a canvas.
Vec2 AnchorFromCanvasMiddle(const ui::RectTransform* rt, const ui::RectTransform* canvas) {
  const engine::Transform* parent = rt->parent();
  if (!canvas || !parent) return {};
  const Vec2 anchor = canvas->InverseTransformPoint(parent->TransformPoint(rt->AnchorReferenceIn(rt->parentRect())));
  return anchor - canvas->rect().center();
}

}  // namespace

ui::RectTransform* ViewChild::Rect() const { return elementObject ? ui::RectOf(elementObject.get()) : nullptr; }

ui::Canvas* UIView::RootCanvas() const {
  ui::Canvas* canvas = GetComponentInParent<ui::Canvas>();
  return canvas ? canvas->rootCanvas() : nullptr;
}

Vec2 UIView::CanvasReferenceSize() const {
  const ui::Canvas* canvas = RootCanvas();
  if (!canvas) return kDesignSize;
  if (const auto* scaler = canvas->GetComponent<ui::CanvasScaler>();
      scaler && scaler->uiScaleMode == ui::CanvasScaler::ScaleMode::ScaleWithScreenSize &&
      scaler->referenceResolution.x > 0 && scaler->referenceResolution.y > 0)
    return scaler->referenceResolution;
  if (const ui::RectTransform* rt = canvas->rectTransform()) {
    const Vec2 size = rt->size();
    if (size.x > 0 && size.y > 0) return size;
  }
  return kDesignSize;
}

void UIView::EnsureCanvasGroup() {
  if (!CanvasGroup) CanvasGroup = gameObject()->GetOrAddComponent<ui::CanvasGroup>();
}

void UIView::CollectChilds() {
  AllChilds_.clear();
  std::unordered_set<const ViewChild*> seen;
  Collect(Childs, AllChilds_, seen);
}

void UIView::CapturePositions() {
  // The formulas put an element anchored at the middle of the canvas just beyond the edge it
  // hides behind; the canvas's own design size stands where a fixed landscape size would leave
  // portrait elements on screen. An element anchored anywhere else has its anchor's distance
  // from the middle taken off, so it waits in the same place: an element anchored at the
  // top-left corner and hidden to the right would otherwise stop in the middle of the screen.
  const Vec2 ref = CanvasReferenceSize();
  const ui::Canvas* canvas = RootCanvas();
  const ui::RectTransform* canvasRect = canvas ? canvas->rectTransform() : nullptr;
  for (ViewChild* c : AllChilds_) {
    ui::RectTransform* rt = c->Rect();
    if (!rt) continue;
    // Captured once: an element standing at its hidden place must never take that for its
    // shown place.
    if (!c->captured) {
      const Vec2 a = rt->anchoredPosition();
      c->ShowPosition = {a.x, a.y, 0};
      c->captured = true;
    }
    const Vec2 sd = rt->sizeDelta;
    const float w = sd.x > 0 ? sd.x : sd.x + ref.x;
    const float h = sd.y > 0 ? sd.y : sd.y + ref.y;
    const Vec3 show = c->ShowPosition;
    const Vec2 a = AnchorFromCanvasMiddle(rt, canvasRect);
    switch (c->Direction) {
      case HideDirection::上: c->HidePosition = {show.x, h * rt->pivot.y + ref.y - a.y, 0}; break;
      case HideDirection::下: c->HidePosition = {show.x, h * (rt->pivot.y - 1) - ref.y - a.y, 0}; break;
      case HideDirection::左: c->HidePosition = {-(w * (1 - rt->pivot.x) + ref.x / 2) - a.x, show.y, 0}; break;
      case HideDirection::右: c->HidePosition = {w * rt->pivot.x + ref.x / 2 - a.x, show.y, 0}; break;
      default: break;  // the scene's own
    }
    c->Offset = c->HidePosition - c->ShowPosition;
  }
}

void UIView::SetRaycasts(bool on) {
  if (ChangeRaycasts && CanvasGroup) CanvasGroup->blocksRaycasts = on;
}

void UIView::SetAlpha(float a) {
  if (ChangeAlpha && CanvasGroup) CanvasGroup->alpha = a;
}

void UIView::Awake() {
  EnsureCanvasGroup();
  CollectChilds();
  CapturePositions();
  if (InitShow) {
    IsShow = true;
    return;
  }
  IsShow = false;
  Status = ShowStatus::隐藏;
  SetRaycasts(false);
  SetAlpha(0);
  for (ViewChild* c : AllChilds_)
    if (ui::RectTransform* rt = c->Rect()) rt->SetAnchoredPosition({c->HidePosition.x, c->HidePosition.y});
}

void UIView::Update() {
  if (Status != ShowStatus::展示) return;
  CheckOffExtensions::CheckOff(ClickOff, [this] { Close(); });
}

float UIView::GetM(float t, std::optional<bool> isShow) const { return isShow.value_or(IsShow) ? t : 1 - t; }

void UIView::Show() {
  if (IsShow || (StaticSwitch && Status != ShowStatus::隐藏)) return;
  IsShow = true;
  Status = ShowStatus::动画中;
  ShowAnimationStart();
  EnsureCanvasGroup();
  ComponentExtensions::Transition(
      this, [this](float p) { SetAlpha(GetM(p)); }, ShowDuration, [this] { ShowAnimationEnd(); });
  ShowAnimation();
}

void UIView::Close() {
  if (!IsShow || (StaticSwitch && Status != ShowStatus::展示)) return;
  IsShow = false;
  Status = ShowStatus::动画中;
  CloseAnimationStart();
  EnsureCanvasGroup();
  ComponentExtensions::Transition(
      this, [this](float p) { SetAlpha(GetM(p)); }, CloseDuration, [this] { CloseAnimationEnd(); });
  CloseAnimation();
}

void UIView::ShowAnimationEnd() {
  SetRaycasts(IsShow);
  Status = ShowStatus::展示;
  if (ShowAnimationEndFun) ShowAnimationEndFun();
}

void UIView::CloseAnimationEnd() {
  SetRaycasts(IsShow);
  Status = ShowStatus::隐藏;
  // A copy: the action may replace itself (a switch that borrowed it puts the old one back).
  if (auto fun = CloseAnimationEndFun) fun();
}

void UIView::ShowAnimation() { ShowChilds(Childs); }

void UIView::CloseAnimation() {
  CollectChilds();
  const std::vector<ViewChild*> all = AllChilds_;
  for (ViewChild* c : all) {
    if (!c->elementObject) continue;
    ShowChild(*c, IsShow, [this, c] {
      c->EndEvent.Invoke();
      if (IsShow) ShowChilds(c->NextChilds);
    });
  }
}

void UIView::ShowChilds(std::vector<ViewChild>& list) {
  for (ViewChild& c : list) {
    if (!c.elementObject) continue;
    ViewChild* child = &c;
    ShowChild(c, IsShow, [this, child] {
      child->EndEvent.Invoke();
      if (IsShow) ShowChilds(child->NextChilds);
    });
  }
}

void UIView::ShowChild(ViewChild& child, bool isShow, std::function<void()> end) {
  const float duration = isShow ? child.ShowDuration : child.CloseDuration;
  engine::Ref<engine::GameObject> element = child.elementObject;
  const Vec3 hide = child.HidePosition;
  const Vec3 offset = child.Offset;
  if (UIPlatform::IsReducedMotion()) {
    // Calm motion: every wave stands in its place at once while the view fades in; closing, the
    // elements take their hidden places only once the view has faded out.
    auto place = [element, hide, offset](bool shown) {
      if (ui::RectTransform* rt = element ? ui::RectOf(element.get()) : nullptr)
        rt->SetAnchoredPosition({hide.x - offset.x * (shown ? 1.f : 0.f), hide.y - offset.y * (shown ? 1.f : 0.f)});
    };
    if (isShow) {
      place(true);
      if (end) end();
      return;
    }
    ComponentExtensions::Transition(
        this, [](float) {}, duration,
        [self = engine::Ref<UIView>(this), place, end = std::move(end)] {
          // A view shown again meanwhile keeps its element where it stands.
          if (!(self && self->IsShow)) place(false);
          if (end) end();
        });
    return;
  }
  ComponentExtensions::Transition(
      this,
      [element, hide, offset, isShow](float p) {
        if (!element) return;
        const float m = isShow ? p : 1 - p;
        if (ui::RectTransform* rt = ui::RectOf(element.get()))
          rt->SetAnchoredPosition({hide.x - offset.x * m, hide.y - offset.y * m});
      },
      duration, std::move(end));
}

void UIView::ApplyInstantVisibleState(bool visible) {
  EnsureCanvasGroup();
  CollectChilds();
  CapturePositions();
  IsShow = visible;
  Status = visible ? ShowStatus::展示 : ShowStatus::隐藏;
  SetAlpha(visible ? 1.f : 0.f);
  SetRaycasts(visible);
  for (ViewChild* c : AllChilds_) {
    ui::RectTransform* rt = c->Rect();
    if (!rt) continue;
    const Vec3& p = visible ? c->ShowPosition : c->HidePosition;
    rt->SetAnchoredPosition({p.x, p.y});
  }
}
