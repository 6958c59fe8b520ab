/*
 * Shows short messages that fade in, rise, push older ones up and fade out. CreateTip copies a
 * template into the layer, lists it and hands it to ShowTip, whose end leads to HideTip, which
 * removes it from the list and destroys it. The list runs from oldest to newest, and SetY relies
 * on that order to find the neighbour to push. The callbacks share ownership of the ObjTip record,
 * so it outlives both its object and its list entry.
 */
#include "game/ui/MessageTip.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UIPlatform.h"
#include "game/util/ComponentExtensions.h"

std::vector<std::shared_ptr<MessageTip::ObjTip>>& MessageTip::tip_list() {
  static std::vector<std::shared_ptr<ObjTip>> list;
  return list;
}

MessageTipItem* MessageTip::Tip(const std::string& message) { return CreateTip("message_default", message); }
MessageTipItem* MessageTip::Success(const std::string& message) { return CreateTip("message_success", message); }
MessageTipItem* MessageTip::Waring(const std::string& message) { return CreateTip("message_waring", message); }
MessageTipItem* MessageTip::Error(const std::string& message) { return CreateTip("message_error", message); }

// Returns null when the template, the layer or the MessageTipItem is missing, so callers must test
// the result before using it.
MessageTipItem* MessageTip::CreateTip(const std::string& tipName, const std::string& message) {
  // Tips whose objects went some other way (a torn-down world) leave the list here.
  std::erase_if(tip_list(), [](const std::shared_ptr<ObjTip>& t) { return !t->tip; });
  auto tmpl = engine::Resources::LoadTemplate("Tip/" + tipName);
  if (!tmpl || !*tmpl) {
    engine::Log::Error("消息提示模板不存在：Tip/" + tipName);
    return nullptr;
  }
  engine::GameObject* layer = engine::GameObject::Find(LayerPath);
  if (!layer) {
    engine::Log::Error(std::string("消息提示的图层不存在：") + LayerPath);
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(*tmpl, layer);
  if (!go) return nullptr;
  auto obj = std::make_shared<ObjTip>();
  obj->tip = go;
  obj->TipItem = go->GetComponent<MessageTipItem>();
  if (!obj->TipItem) {
    engine::Log::Error("消息提示模板上没有 MessageTipItem：Tip/" + tipName);
    engine::Destroy(go);
    return nullptr;
  }
  // Listed before ShowTip, because SetY looks the tip up in the list and pushes nothing for a tip
  // it cannot find there.
  tip_list().push_back(obj);
  ShowTip(obj);
  if (engine::GameObject* text = go->FindChild("Text"))
    if (auto* t = text->GetComponent<engine::ui::Text>()) t->text = message;
  return obj->TipItem.get();
}

namespace {
void SetAlpha(engine::GameObject* tip, float a) {
  if (auto* g = tip->GetComponent<engine::ui::CanvasGroup>()) g->alpha = a;
}
float ScaleY(const engine::GameObject* tip) { return tip->transform()->localScale.y; }
}  // namespace

// Moves a tip and then walks towards older ones until one has enough room. At scale 1 the room is
// 100: a tip set to 20 pushes a neighbour at 50 up to 120, which in turn pushes one at 200 up to
// 220; one already at 230 would have stayed.
void MessageTip::SetY(engine::GameObject* tip, float y) {
  auto& list = tip_list();
  while (tip) {
    engine::Transform* t = tip->transform();
    if (t->localPosition.y == y) return;
    t->localPosition = {0, y, 0};
    auto it = std::find_if(list.begin(), list.end(), [tip](const std::shared_ptr<ObjTip>& o) { return o->tip == tip; });
    if (it == list.end() || it == list.begin()) return;
    ObjTip& older = **(it - 1);
    if (!older.tip) return;
    const float room = 100 * ScaleY(older.tip.get());
    if (older.tip->transform()->localPosition.y - y >= room) return;
    // A pushed tip gives up its own rise; otherwise its running transition would pull it back to
    // its old path on the next step.
    older.up = false;
    older.start = y + room;
    tip = older.tip.get();
    y = older.start;
  }
}

void MessageTip::ShowTip(std::shared_ptr<ObjTip> objTip) {
  ComponentExtensions::Transition(
      objTip->TipItem,
      [objTip](float p) {
        if (!objTip->tip) return;
        p = std::clamp(p, 0.f, 1.f);
        // With calm motion a tip fades where it stands.
        if (objTip->up && !UIPlatform::IsReducedMotion())
          SetY(objTip->tip.get(), objTip->start + p * 50 * ScaleY(objTip->tip.get()));
        SetAlpha(objTip->tip.get(), p);
      },
      0.5f, false, 3.f,
      [objTip] {
        // Lets a tip that was pushed while appearing rise again as it fades out.
        objTip->up = true;
        HideTip(objTip);
      });
}

void MessageTip::HideTip(std::shared_ptr<ObjTip> objTip) {
  if (!objTip->tip) return;
  // The rise continues from where the tip stands now, which pushes may have changed; at scale 1 it
  // climbs another 50 from here.
  objTip->start = objTip->tip->transform()->localPosition.y;
  ComponentExtensions::Transition(
      objTip->TipItem,
      [objTip](float p) {
        if (!objTip->tip) return;
        p = std::clamp(p, 0.f, 1.f);
        if (objTip->up && !UIPlatform::IsReducedMotion())
          SetY(objTip->tip.get(), objTip->start + p * 50 * ScaleY(objTip->tip.get()));
        SetAlpha(objTip->tip.get(), 1 - p);
      },
      0.5f, false, 0.f,
      [objTip] {
        auto& list = tip_list();
        // Taken off the list before its object is destroyed, so newer tips no longer find it as a
        // neighbour to push.
        std::erase(list, objTip);
        if (objTip->tip) engine::Destroy(objTip->tip.get());
      });
}
