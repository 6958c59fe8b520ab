/*
 * Builds popups from one template and finds the one on top. Make does the shared work of loading,
 * placing and filling a popup, and the three variants adapt its callback or switch controls on and
 * off afterwards. A failure is logged and gives null, so callers must check the result.
 */
#include "game/ui/PopTipSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

PopTip* PopTipSystem::Make(engine::Transform* parent, const std::string& title, const std::string& info,
                           std::function<void(bool)> success) {
  if (!parent) {
    engine::Log::Error("弹窗没有可放置的父节点：" + title);
    return nullptr;
  }
  auto tmpl = engine::Resources::LoadTemplate(TemplatePath);
  if (!tmpl || !*tmpl) {
    engine::Log::Error(std::string("弹窗模板不存在：") + TemplatePath);
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(*tmpl, parent->gameObject());
  PopTip* pop = go ? go->GetComponent<PopTip>() : nullptr;
  if (!pop) {
    engine::Log::Error(std::string("弹窗模板上没有 PopTip：") + TemplatePath);
    // An instance without the component could not be closed by its buttons, so it is not left
    // under the parent.
    if (go) engine::Destroy(go);
    return nullptr;
  }
  if (pop->Title) pop->Title->text = title;
  if (pop->Info) pop->Info->text = info;
  pop->SuccessFun = std::move(success);
  return pop;
}

PopTip* PopTipSystem::弹窗(engine::Transform* parent, const std::string& title, const std::string& info,
                           std::function<void()> success) {
  // Wraps the plain callback to fit the one that takes the check box's state, which is ignored; an
  // empty callback is allowed.
  return Make(parent, title, info, [success = std::move(success)](bool) {
    if (success) success();
  });
}

PopTip* PopTipSystem::弹窗Toggle(engine::Transform* parent, const std::string& title, const std::string& info,
                                 std::function<void(bool)> success) {
  PopTip* pop = Make(parent, title, info, std::move(success));
  if (pop && pop->Toggle) pop->Toggle->gameObject()->SetActive(true);
  return pop;
}

PopTip* PopTipSystem::弹窗Other(engine::Transform* parent, const std::string& info,
                                const std::vector<std::pair<std::string, std::function<void()>>>& buttons) {
  PopTip* pop = 弹窗(parent, "", info, {});
  if (!pop) return nullptr;
  if (pop->Button_Success) pop->Button_Success->gameObject()->SetActive(false);
  for (const auto& [caption, action] : buttons) pop->CreateOtherBtn(caption, action);
  // Done after the extra buttons are made, so that close follows them where they share a parent.
  if (pop->Button_Close) pop->Button_Close->transform()->SetAsLastSibling();
  return pop;
}

PopTip* PopTipSystem::Topmost() {
  // A resting screen has no popup at all: no need to walk every object of every scene to say so.
  if (PopTip::LiveCount() == 0) return nullptr;
  // Each match replaces the one before, so the last in scene and child order wins. Closed popups
  // and those awaiting destruction can still be in the tree and are passed over.
  PopTip* top = nullptr;
  // Children come in the order they were made, in the scene's own canvas and on the overlay alike.
  for (engine::Scene* scene : engine::World::Current().scenes())
    if (scene)
      for (const auto& root : scene->roots())
        for (PopTip* pop : root->GetComponentsInChildren<PopTip>())
          if (!pop->IsClosed() && !pop->IsDestroyPending()) top = pop;
  return top;
}
