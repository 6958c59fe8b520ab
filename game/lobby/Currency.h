#pragma once
// The coin and diamond bar. It follows the player's record through the field watcher and rolls
// each number to its new value over 0.35 s. Every number sits in a CurrencyItem: a text, a value,
// an optional maximum and an add button. All live bars are listed, so they can be set together.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/debug/WatchController.h"
#include "game/shell/Panel.h"
#include "game/ui/EffectManager.h"

class PlayersSaveData;

enum class CurrencyType : int32_t { normal = 0, limit = 1 };

class CurrencyItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> ValueText;
  int32_t Value = 0;
  int32_t MaxValue = 0;
  engine::Ref<engine::ui::Button> AddButton;
  // Called when the add button is clicked.
  std::function<void()> ClickFun;

  CurrencyType Type() const { return Type_; }
  // Shows the amount (never below 0): "1,234" plain, or "{0}/{1}" out of the maximum.
  void SetValue(int32_t value);
  // Switches to the out-of-a-maximum form; the amount is capped at the maximum.
  void SetValue(int32_t value, int32_t maxValue);
  // The plain text of the current amount.
  std::string TextHandle() const;

  void Start() override;

 private:
  CurrencyType Type_ = CurrencyType::normal;
};

class Currency : public engine::Component {
 public:
  engine::Ref<CurrencyItem> Gold;
  engine::Ref<CurrencyItem> Diamond;
  // A third counter the bar does not drive.
  engine::Ref<CurrencyItem> Battery;
  // Optional, both: the button opens the panel.
  engine::Ref<BtnEffectManager> 设置按钮;
  engine::Ref<::Panel> 设置面板;
  // Every live bar, in creation order.
  static inline std::vector<engine::Ref<Currency>> Currencys;

  // Both counters at once, without animation.
  void SetCurrency(int32_t gold, int32_t diamond);
  static void SetAllCurrency(int32_t gold, int32_t diamond);
  // The coin counter's add action: a question popup whose confirmation does nothing.
  void GoldClickFun();
  // The diamond counter's add action: nothing.
  void DiamondClickFun() {}

  // The value shown at progress t of a roll from `old` to `target`: old + (target − old) × t,
  // t clamped to 0 … 1, worked wide (no overflow between far-apart values) and rounded to the
  // nearest whole number, halves to the even one.
  static int32_t RollValue(int32_t old, int32_t target, float t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void 改变金币(int32_t val);
  void 改变钻石(int32_t val);
  void 改变动画(CurrencyItem* item, int32_t 新值);

  std::shared_ptr<::PlayersSaveData> record_;  // the record the watches were made on
  WatchKey gold_, diamond_;
};
