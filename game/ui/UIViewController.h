#pragma once
// Switches between views: one is current; a switch either crosses over (the others close while
// the target shows) or, with closeThenShow, shows the target once the current view has closed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/UIView.h"

class UIViewController : public engine::Component {
 public:
  std::vector<engine::Ref<UIView>> views;
  int initialIndex = 0;
  bool applyInitialStateOnStart = true;
  bool closeThenShow = false;
  engine::Ref<UIView> _current;
  int CurrentIndex = 0;  // set by immediate switches only

  UIView* Current() const { return _current.get(); }
  int ViewCount() const { return static_cast<int>(views.size()); }

  void Start() override;

  // Nothing for an index outside the list.
  void SwitchTo(int index);
  void SwitchTo(UIView* target);
  void HideAll();
  UIView* GetView(int index) const;
  // The next view after initialIndex, wrapping to the first.
  void 按顺序切换();
  void EditorSwitchToInitial() { SwitchTo(initialIndex); }
  void ApplyInitialState();

 private:
  void CloseOthers(const UIView* keep, const UIView* alsoKeep = nullptr);
  int IndexOf(const UIView* view) const;
};
