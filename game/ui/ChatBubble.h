#pragma once
// Speech bubbles that follow a thing in the world: a text and an optional animated expression,
// the width fitted to the text, a fade-in, and an end 5 s after the last text was set.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BindObj.h"
#include "game/util/AliveTime.h"

enum class Mood类型 : int32_t { 愤怒 = 0, 咒骂 = 1, 幸福 = 101, 满意 = 102 };

template <>
struct engine::EnumTraits<Mood类型> {
  static constexpr std::array<EnumMember<Mood类型>, 4> members{{
      {Mood类型::愤怒, "愤怒", "anger"},
      {Mood类型::咒骂, "咒骂", "cursing"},
      {Mood类型::幸福, "幸福", "happiness"},
      {Mood类型::满意, "满意", "satisfied"},
  }};
};

// The expression beside a bubble's text.
class Mood : public engine::Component {
 public:
  // The animation player of the expression: plays the state of the given name.
  std::function<void(const std::string&)> ExpressionPlayer;
  // Plays the state named like the mood ("幸福" for 幸福).
  void 播放表情(Mood类型 type);
  const std::string& CurrentExpression() const { return state_; }

 private:
  std::string state_;
};

class ChatBubble : public BindObj {
 public:
  static constexpr float kLifeSeconds = 5;
  static constexpr float kFadeSeconds = 0.2f;

  engine::Ref<Mood> 表情;
  engine::Ref<engine::ui::Text> MesText;
  ::AliveTime AliveTime;
  engine::Ref<engine::ui::LayoutGroup> LayoutGroup;
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;
  float maxWidth = 200;                                  // 0 or less: the text never wraps
  engine::Ref<engine::ui::RectTransform> rectTransform;  // the text's
  engine::Ref<engine::ui::LayoutElement> layoutElement;  // the text's
  bool 设定完毕 = false;

  // Copies of the templates "Import/ChatBubble/ChatBubble" and ".../ChatBubble_Mood" under parent
  // (ImportExtensions::创建).
  static ChatBubble* 生成气泡(engine::Transform* parent);
  static ChatBubble* 生成表情气泡(engine::Transform* parent);

  ChatBubble* Set(const std::string& mes);
  ChatBubble* SetMood(Mood类型 type);
  void RefreshSet(const std::string& mes);
  // Runs BeforeDestroy (once, however often this is called) and destroys the bubble.
  void Destroy();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override { AliveTime.FixedUpDate(); }

 private:
  bool destroying_ = false;
};
