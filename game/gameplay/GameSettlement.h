#pragma once
// The panel that closes a run: the taps-per-minute result, a verdict word in black for a win or
// red for a loss, and a classical quotation picked by mode and outcome.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/common/GameTypes.h"
#include "game/data/GameRecord.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}
class TapsPlot;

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
  // Beyond the eight texts: the mode's best record as it stands after the run, the mark of a new
  // one ("新纪录"), and the plot of the taps in each second. Each may be absent.
  engine::Ref<engine::ui::Text> bestRecordText;
  engine::Ref<engine::GameObject> newRecordMark;
  engine::Ref<::TapsPlot> tapsPlot;
  // The verdict's ink for a won and a lost run: black and pure red unless the scene gives its own.
  engine::Color wonColor{0, 0, 0, 1};
  engine::Color lostColor{1, 0, 0, 1};

  // Fills and shows the panel; the game process calls it once, at the end of the run.
  void 数据结算();
  // A verdict word for the current outcome.
  std::string 标题() const;
  // A quotation for a won / lost run in the current mode.
  std::string 游戏语_胜() const;
  std::string 游戏语_败() const;
  // After the record update of the run's end: the best record of the current mode before and
  // after it, and the correct taps of each second of a run of `liveTime` seconds.
  void ShowRecords(const std::optional<GameRecord>& before, const std::optional<GameRecord>& after,
                   const std::vector<int32_t>& perSecond, float liveTime);
  // How a best record of `mode` reads on the panel: what counts in the mode, or that there is none.
  static std::string RecordText(游戏mode mode, const std::optional<GameRecord>& record);
  // Another run of the same mode and target: one energy point is paid through the energy record
  // as the lobby pays it, then the game scene loads behind the loading panel. A shortage shows the
  // energy popup and stays. Once paid, further presses do nothing while the scene is on its way.
  void 再来一局();
  // Set by the scene: starts the next run in place instead (practice), answering whether it did.
  std::function<bool()> againInPlace;
  bool HasPaid() const { return paid_; }

  // Every quotation a won (胜) or lost run in `mode` draws from, in order; none for a mode the lobby
  // never sets.
  static std::vector<std::string> Sayings(游戏mode mode, bool 胜);

 private:
  bool paid_ = false;
};
