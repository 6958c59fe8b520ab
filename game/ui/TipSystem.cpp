/*
 * Copies the tip template under the parent and hands text and time to the copy's Tip, which then
 * runs and destroys itself. Each failed step logs an error and returns null.
 */
#include "game/ui/TipSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

Tip* TipSystem::提示(engine::Transform* parent, const std::string& content, float 持续时间) {
  if (!parent) {
    engine::Log::Error("提示没有可放置的父节点：" + content);
    return nullptr;
  }
  auto tmpl = engine::Resources::LoadTemplate(TemplatePath);
  if (!tmpl || !*tmpl) {
    engine::Log::Error(std::string("提示模板不存在：") + TemplatePath);
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(*tmpl, parent->gameObject());
  Tip* tip = go ? go->GetComponent<Tip>() : nullptr;
  if (!tip) {
    engine::Log::Error(std::string("提示模板上没有 Tip：") + TemplatePath);
    // A copy without a Tip would have nothing to remove it later.
    if (go) engine::Destroy(go);
    return nullptr;
  }
  tip->提示(content, 持续时间);
  return tip;
}
