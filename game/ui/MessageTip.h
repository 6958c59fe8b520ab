#pragma once
// Floating message tips in four styles: each rises 50 units while it fades in (0.5 s), holds for
// 3 s, and rises another 50 while it fades out (0.5 s). A newer tip pushes older ones up so that
// they keep at least 100 units apart. They live on the global object's layer "/Global/UI/High".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class MessageTipItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> TipText;
  void SetText(const std::string& text) {
    if (TipText) TipText->text = text;
  }
};

class MessageTip : public engine::Component {
 public:
  static constexpr const char* LayerPath = "/Global/UI/High";

  struct ObjTip {
    engine::Ref<engine::GameObject> tip;
    engine::Ref<MessageTipItem> TipItem;
    float start = 200;  // base height of the tip's own rise
    bool up = true;     // false while a newer tip pushes it
  };

  // Scene references; the operations load their templates by path instead.
  engine::Ref<engine::GameObject> tip_default, tip_success, tip_waring, tip_error;

  // Every live floating tip, oldest first.
  static std::vector<std::shared_ptr<ObjTip>>& tip_list();

  // A tip of the kind; null (and an error in the log) when its template or the layer is missing.
  static MessageTipItem* Tip(const std::string& message);
  static MessageTipItem* Success(const std::string& message);
  static MessageTipItem* Waring(const std::string& message);
  static MessageTipItem* Error(const std::string& message);

  // Puts the tip at height y and pushes the older tips above it out of its way.
  static void SetY(engine::GameObject* tip, float y);
  static void ShowTip(std::shared_ptr<ObjTip> objTip);
  static void HideTip(std::shared_ptr<ObjTip> objTip);

 private:
  static MessageTipItem* CreateTip(const std::string& tipName, const std::string& message);
};
