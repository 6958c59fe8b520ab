#pragma once
// The panel that closes a run: the taps-per-minute result, a verdict word in black for a win or
// red for a loss, and a classical quotation picked by mode and outcome.
#include <string>
#include <vector>

#include "common/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

class GameSettlement : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> topRightCpsText;
  engine::Ref<engine::ui::Text> topRightTimeText;
  engine::Ref<engine::ui::Text> topRightScoreText;
  engine::Ref<engine::ui::Text> centerStatusTitleText;
  engine::Ref<engine::ui::Text> centerCpsText;
  engine::Ref<engine::ui::Text> failureReasonText;
  engine::Ref<engine::ui::Text> quoteText;
  engine::Ref<engine::ui::Text> bottomReturnHintText;

  // Fills and shows the panel; the game process calls it once, at the end of the run.
  void 数据结算();
  // A verdict word for the current outcome.
  std::string 标题() const;
  // A quotation for a won / lost run in the current mode.
  std::string 游戏语_胜() const;
  std::string 游戏语_败() const;
  // Every quotation a won (胜) or lost run in `mode` draws from, in order; none for a mode the lobby
  // never sets.
  static std::vector<std::string> 语录(游戏mode mode, bool 胜);
};
