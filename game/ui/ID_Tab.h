#pragma once
// A tab bar built at run time: each tab is a toggle copied from a template into one toggle group,
// and owns a page copied from a second template. A tab switched on shows its page, switched off
// hides it; becoming current for the first time after another tab runs the tab's callback.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// One tab; sits on the tab template.
class ID_TabToggle : public engine::Component {
 public:
  engine::Ref<engine::ui::Toggle> _Toggle;
  engine::Ref<engine::ui::Image> BackImage;
  engine::Ref<engine::ui::Image> OnImage;
  std::vector<engine::Ref<engine::ui::Text>> Texts;
  engine::Ref<engine::GameObject> OtherActive;
  std::function<void()> Fun;

  // `_Toggle`, else the toggle on this object, looked up once and kept.
  engine::ui::Toggle* Toggle();

  // Caption on every text; a sprite on both images; the group joined when given.
  void Set(const std::string& toggleText, engine::ui::ToggleGroup* toggleGroup,
           std::shared_ptr<engine::render::Sprite> sprite = nullptr);
  // The same, but a sprite goes to the checkmark image only.
  void SetOther(const std::string& toggleText, engine::ui::ToggleGroup* toggleGroup,
                std::shared_ptr<engine::render::Sprite> sprite = nullptr);
  // Switches the tab on; the group switches the others off.
  void Show();
  void OnClick();

  void Awake() override;
};

// A variant of the tab kept for the screens that name it; it behaves as the plain tab.
class TabToggle1217 : public ID_TabToggle {
 public:
  void Start() override {}
  void Update() override {}
};

class ID_Tab : public engine::Component {
 public:
  struct Entry {
    engine::Ref<ID_TabToggle> tab;
    engine::Ref<engine::Transform> page;
  };

  engine::Template ToggleTemplate;                 // one tab, carrying an ID_TabToggle
  engine::Ref<engine::Transform> ToggleGroup;      // parent of the tabs, with the toggle group
  engine::Template ScrollViewTemplate;             // one page
  engine::Ref<engine::Transform> ScrollViewGroup;  // parent of the pages
  // Every tab of the bar with its page, in the bar's order.
  std::vector<Entry> Dic;
  // Place in the bar of the tab that last became current.
  int curIndex = 0;
  bool 透明模式 = false;  // hide pages by alpha instead of deactivation

  void Init(const std::vector<std::string>& tabs);
  // One tab per item, captioned by `caption`; the items must be distinct (they key the map).
  template <class T, class Caption>
  std::map<T, ID_TabToggle*> Init(const std::vector<T>& items, Caption caption) {
    std::map<T, ID_TabToggle*> out;
    for (const T& item : items) out[item] = AddTab(std::string(caption(item)));
    return out;
  }
  ID_TabToggle* AddTab(const std::string& name, std::shared_ptr<engine::render::Sprite> sprite = nullptr);
  std::pair<ID_TabToggle*, engine::Transform*> AddTab2(const std::string& name,
                                                       std::shared_ptr<engine::render::Sprite> sprite = nullptr);
  // Destroys every tab and every page; the bar starts over, as a new one. (At creation the bar
  // only clears what the scene left under its parents.)
  void Clear();
  // The page of a tab of this bar (null when it is not one).
  engine::Transform* PageOf(const ID_TabToggle* tab) const;

  void Page显隐(engine::Transform* page, bool show) const;

  void Awake() override;

 private:
  std::pair<ID_TabToggle*, engine::Transform*> CreateTab(const std::string& name,
                                                         std::shared_ptr<engine::render::Sprite> sprite);
};
