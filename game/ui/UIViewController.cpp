/*
 * Switches between the views of a list, showing the target and closing the others. With
 * closeThenShow the current view closes first and its end action opens the target; otherwise both
 * animations start together. _current remembers the view switched to, which is the one the next
 * switch waits for.
 */
#include "game/ui/UIViewController.h"

#include <memory>

#include "engine/core/Log.h"

void UIViewController::Start() {
  if (applyInitialStateOnStart) {
    ApplyInitialState();
    return;
  }
  // A current view set before Start is kept; otherwise the first one already shown is taken.
  if (_current) return;
  for (auto& v : views)
    if (v && v->IsShow) {
      _current = v;
      return;
    }
}

void UIViewController::ApplyInitialState() {
  // An initialIndex outside the list asks every shown view to close and leaves _current as it was.
  for (int i = 0; i < ViewCount(); ++i) {
    UIView* v = views[i].get();
    if (!v) continue;
    if (i == initialIndex) {
      if (!v->IsShow) v->Show();
      _current = v;
    } else if (v->IsShow) {
      v->Close();
    }
  }
}

int UIViewController::IndexOf(const UIView* view) const {
  for (int i = 0; i < ViewCount(); ++i)
    if (views[i].get() == view) return i;
  return -1;
}

UIView* UIViewController::GetView(int index) const {
  return index >= 0 && index < ViewCount() ? views[index].get() : nullptr;
}

void UIViewController::SwitchTo(int index) {
  if (index < 0 || index >= ViewCount()) return;
  SwitchTo(views[index].get());
}

void UIViewController::CloseOthers(const UIView* keep, const UIView* alsoKeep) {
  // A copy: a view's close may run code that edits the list.
  const std::vector<engine::Ref<UIView>> list = views;
  for (const auto& ref : list) {
    UIView* v = ref.get();
    if (v && v != keep && v != alsoKeep && v->IsShow) v->Close();
  }
}

void UIViewController::SwitchTo(UIView* target) {
  if (!target || views.empty()) return;
  if (IndexOf(target) < 0) {
    engine::Log::Warning("UIViewController: 目标不在 views 列表中: " + target->gameObject()->name, this);
    return;
  }
  // Already current: it is reopened if closed, and the other views are left alone.
  if (_current.get() == target) {
    if (!target->IsShow) target->Show();
    return;
  }
  UIView* closing = _current.get();
  if (closeThenShow && closing && closing->IsShow) {
    // The closing view's end action is borrowed before Close(), so that the end of the animation
    // finds the replacement. Until then _current stays on the closing view. The references let the
    // switch lapse if the controller or the target is gone by that time.
    auto saved = std::make_shared<std::function<void()>>(closing->CloseAnimationEndFun);
    engine::Ref<UIView> closingRef(closing);
    engine::Ref<UIView> targetRef(target);
    engine::Ref<UIViewController> self(this);
    closing->CloseAnimationEndFun = [saved, closingRef, targetRef, self] {
      // One shot: the view's own action goes back first, and runs as it would have.
      if (closingRef) closingRef->CloseAnimationEndFun = *saved;
      if (*saved) (*saved)();
      if (!self || !targetRef) return;
      self->CloseOthers(targetRef.get());
      if (!targetRef->IsShow) targetRef->Show();
      self->_current = targetRef;
    };
    closing->Close();
    CloseOthers(target, closing);
    return;
  }
  CloseOthers(target);
  if (!target->IsShow) target->Show();
  _current = target;
  CurrentIndex = IndexOf(target);
}

void UIViewController::HideAll() {
  const std::vector<engine::Ref<UIView>> list = views;
  for (const auto& ref : list)
    if (UIView* v = ref.get(); v && v->IsShow) v->Close();
  _current = nullptr;
}

void UIViewController::按顺序切换() {
  const int n = ViewCount();
  // Steps from initialIndex, not from the view on screen: with 3 views, 2 is followed by (2 + 1) %
  // 3 = 0. An empty list skips the modulo, which would divide by zero, and SwitchTo then ignores
  // the index.
  initialIndex = n > 0 ? (initialIndex + 1) % n : initialIndex + 1;
  SwitchTo(initialIndex);
}
