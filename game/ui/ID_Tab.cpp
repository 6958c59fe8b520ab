/*
 * Creates tabs with their pages and keeps toggle state, page visibility and callbacks in step.
 * CreateTab copies both templates, hides the page, hooks a listener to the toggle and records the
 * pair in Dic; from then on the toggle's value changes drive the page. Dic defines the bar's
 * order, and curIndex holds a place in it, so both are reset together in Clear. The tab and page
 * parents must be set before a tab is added.
 */
#include "game/ui/ID_Tab.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

using engine::GameObject;
using engine::Transform;

// ---------------------------------------------------------------------------------------------
// ID_TabToggle

engine::ui::Toggle* ID_TabToggle::Toggle() {
  if (!_Toggle) _Toggle = engine::Ref<engine::ui::Toggle>(GetComponent<engine::ui::Toggle>());
  return _Toggle.get();
}

void ID_TabToggle::Awake() {
  engine::ui::Toggle* t = Toggle();
  if (!t) return;
  engine::Ref<ID_TabToggle> self(this);
  // OtherActive is read when the toggle changes, not here, so it can be assigned after Awake.
  t->onValueChanged.AddListener([self](bool on) {
    if (self && self->OtherActive) self->OtherActive->SetActive(on);
  });
}

void ID_TabToggle::Set(const std::string& toggleText, engine::ui::ToggleGroup* toggleGroup,
                       std::shared_ptr<engine::render::Sprite> sprite) {
  for (auto& text : Texts)
    if (text) text->text = toggleText;
  // Without a sprite the template's own images stay, and without a group the toggle keeps the one
  // it has.
  if (sprite) {
    if (BackImage) BackImage->sprite = sprite;
    if (OnImage) OnImage->sprite = sprite;
  }
  if (toggleGroup)
    if (engine::ui::Toggle* t = Toggle()) t->SetGroup(toggleGroup);
}

void ID_TabToggle::SetOther(const std::string& toggleText, engine::ui::ToggleGroup* toggleGroup,
                            std::shared_ptr<engine::render::Sprite> sprite) {
  for (auto& text : Texts)
    if (text) text->text = toggleText;
  if (sprite && OnImage) OnImage->sprite = sprite;
  if (toggleGroup)
    if (engine::ui::Toggle* t = Toggle()) t->SetGroup(toggleGroup);
}

void ID_TabToggle::Show() {
  if (engine::ui::Toggle* t = Toggle()) t->SetIsOn(true);
}

void ID_TabToggle::OnClick() {
  // Runs the action directly, without the check against curIndex that the toggle's listener makes,
  // so it also runs for the tab that is already current.
  if (Fun) Fun();
}

// ---------------------------------------------------------------------------------------------
// ID_Tab

void ID_Tab::Awake() {
  // What the scene placed under the parents goes. Tabs this bar made already, while its scene
  // was being built, are its own and stay.
  for (Transform* parent : {ToggleGroup.get(), ScrollViewGroup.get()}) {
    if (!parent) continue;
    // Destroyed children stay under the parent until the frame ends, so the count and the indices
    // hold still while the loop runs.
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
      Transform* child = parent->GetChild(i);
      const bool own = std::any_of(Dic.begin(), Dic.end(), [child](const Entry& e) {
        return (e.tab && e.tab->transform() == child) || e.page.get() == child;
      });
      if (!own) engine::Destroy(child->gameObject());
    }
  }
}

void ID_Tab::Init(const std::vector<std::string>& tabs) {
  // Names are not compared, so a repeated name simply makes another tab.
  for (const auto& name : tabs) AddTab(name);
}

ID_TabToggle* ID_Tab::AddTab(const std::string& name, std::shared_ptr<engine::render::Sprite> sprite) {
  return CreateTab(name, std::move(sprite)).first;
}

std::pair<ID_TabToggle*, Transform*> ID_Tab::AddTab2(const std::string& name,
                                                     std::shared_ptr<engine::render::Sprite> sprite) {
  return CreateTab(name, std::move(sprite));
}

void ID_Tab::Page显隐(Transform* page, bool show) const {
  if (!page) return;
  if (!透明模式) {
    page->gameObject()->SetActive(show);
    return;
  }
  // The page stays active here, so its components keep running while it is hidden. Alpha alone
  // would leave an invisible page catching clicks meant for the one shown, hence blocksRaycasts.
  auto* group = page->gameObject()->GetOrAddComponent<engine::ui::CanvasGroup>();
  group->alpha = show ? 1.f : 0.f;
  group->blocksRaycasts = show;
}

std::pair<ID_TabToggle*, Transform*> ID_Tab::CreateTab(const std::string& name,
                                                       std::shared_ptr<engine::render::Sprite> sprite) {
  if (!ToggleGroup || !ScrollViewGroup) {
    engine::Log::Error("ID_Tab: the tab and page parents are not set", this);
    return {nullptr, nullptr};
  }
  GameObject* tabObject = engine::Instantiate(ToggleTemplate, ToggleGroup->gameObject());
  ID_TabToggle* tab = tabObject ? tabObject->GetComponent<ID_TabToggle>() : nullptr;
  if (!tab) {
    engine::Log::Error("ID_Tab: the tab template has no ID_TabToggle", this);
    // The useless copy is removed before anything is recorded, so a failed call leaves Dic and
    // later indices as they were.
    if (tabObject) engine::Destroy(tabObject);
    return {nullptr, nullptr};
  }
  tabObject->name = name;
  tab->Set(name, ToggleGroup->gameObject()->GetComponent<engine::ui::ToggleGroup>(), std::move(sprite));

  GameObject* pageObject = engine::Instantiate(ScrollViewTemplate, ScrollViewGroup->gameObject());
  // A page that could not be copied is not an error: the tab is still made, with a null page that
  // Page显隐 ignores.
  Transform* page = pageObject ? pageObject->transform() : nullptr;
  if (pageObject) pageObject->name = name + "_ScrollView";
  // The tab's index is its place in the bar. Sibling indices would count the pages of a Clear
  // earlier in the frame, which are only destroyed at its end.
  const int index = static_cast<int>(Dic.size());
  if (page && 透明模式) pageObject->GetOrAddComponent<engine::ui::CanvasGroup>();
  // A new page starts hidden and appears only when its toggle reports being switched on.
  Page显隐(page, false);

  if (engine::ui::Toggle* toggle = tab->Toggle()) {
    // The listener belongs to the toggle and may outlive the bar, the tab or the page, so it holds
    // references it can test instead of plain pointers.
    engine::Ref<ID_Tab> self(this);
    engine::Ref<ID_TabToggle> tabRef(tab);
    engine::Ref<Transform> pageRef(page);
    toggle->onValueChanged.AddListener([self, tabRef, pageRef, index](bool on) {
      if (!self) return;
      self->Page显隐(pageRef.get(), on);
      // Showing the page and running the action are separate. In a new bar curIndex is 0, so
      // switching on the first tab shows its page without running Fun; switching on the third
      // makes curIndex 2 and runs its Fun, and a repeated report for it does not.
      if (on && index != self->curIndex) {
        self->curIndex = index;
        if (tabRef && tabRef->Fun) tabRef->Fun();
      }
    });
  }
  Dic.push_back({engine::Ref<ID_TabToggle>(tab), engine::Ref<Transform>(page)});
  return {tab, page};
}

void ID_Tab::Clear() {
  for (Transform* parent : {ToggleGroup.get(), ScrollViewGroup.get()}) {
    if (!parent) continue;
    for (std::size_t i = 0; i < parent->childCount(); ++i) engine::Destroy(parent->GetChild(i)->gameObject());
  }
  // Destroyed tabs leave the bar with their objects, and the next tab is its first again.
  Dic.clear();
  // If 2 were left here, the third tab of the refilled bar would count as current already and its
  // Fun would be skipped.
  curIndex = 0;
}

Transform* ID_Tab::PageOf(const ID_TabToggle* tab) const {
  for (const auto& e : Dic)
    if (e.tab.get() == tab) return e.page.get();
  return nullptr;
}
