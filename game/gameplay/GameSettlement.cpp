#include "game/gameplay/GameSettlement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/data/PlayersDataController.h"
#include "game/data/Players_EnergySystem.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/RunKind.h"
#include "game/gameplay/TapsPlot.h"
#include "game/shell/Global.h"
#include "game/util/Calc.h"

namespace {

bool RunWon() {
  const GameProcess* p = GameProcess::Instance();
  return p && p->游戏Win;
}

// The lists are built afresh for every pick: there is no memory of earlier picks.
std::string Pick(const std::vector<std::string>& list) { return Calc::RanList(list).value_or(std::string{}); }

}  // namespace

void GameSettlement::数据结算() {
  gameObject()->SetActive(true);
  const GameProcess* p = GameProcess::Instance();
  const bool won = RunWon();
  // The result is the HUD's last taps-per-minute text, character for character.
  if (centerCpsText) centerCpsText->text = p && p->topRightCpsText ? p->topRightCpsText->text : std::string{};
  if (centerStatusTitleText) {
    centerStatusTitleText->text = 标题();
    centerStatusTitleText->color = won ? wonColor : lostColor;
  }
  if (quoteText) quoteText->text = won ? 游戏语_胜() : 游戏语_败();
}

std::string GameSettlement::标题() const {
  const std::vector<std::string> won{"得道", "居先", "功成", "至矣"};
  const std::vector<std::string> lost{"未至", "失手", "功亏", "差矣"};
  return Pick(RunWon() ? won : lost);
}

std::vector<std::string> GameSettlement::Sayings(游戏mode mode, bool 胜) {
  if (胜) {
    switch (mode) {
      case 游戏mode::道:
        return {"道虽迩，不行不至；事虽小，不为不成。 — 《荀子·修身》", "千里之行，始于足下。 — 《老子·六十四章》",
                "慎终如始，则无败事。 — 《老子·六十四章》"};
      case 游戏mode::空:
        return {"若夫乘天地之正，而御六气之辨，以游无穷者，彼且恶乎待哉！ — 《庄子·逍遥游》",
                "至人无己，神人无功，圣人无名。 — 《庄子·逍遥游》",
                "鹏之徙于南冥也，水击三千里，抟扶摇而上者九万里。 — 《庄子·逍遥游》"};
      case 游戏mode::悟:
        return {"迷闻经累劫，悟则刹那间。 — 《六祖坛经》", "惠能言下大悟，一切万法，不离自性。 — 《六祖坛经》",
                "直指人心，见性成佛。 — 禅宗语（《六祖坛经》等）"};
    }
    return {};  // no sayings for a mode the lobby never sets
  }
  switch (mode) {
    case 游戏mode::道:
      return {"差之毫厘，谬以千里。 — 《汉书》", "欲速则不达。 — 《论语·子路》", " 行百里者半九十。 — 《战国策·秦策》"};
    case 游戏mode::空:
      return {"为山九仞，功亏一篑。 — 《尚书·旅獒》", "差之毫厘，失之千里。 — 《礼记·经解》",
              "毫厘之差，或致弊于寰海。 — 《唐会要》"};
    case 游戏mode::悟:
      return {"一念之差，丧身失命。 — 《宗门武库》等", "欲速则不达。 — 《论语·子路》",
              "心不在焉，视而不见，听而不闻。 — 《礼记·大学》"};
  }
  return {};
}

std::string GameSettlement::游戏语_胜() const { return Pick(Sayings(GameProcess::游戏mode, true)); }

std::string GameSettlement::游戏语_败() const { return Pick(Sayings(GameProcess::游戏mode, false)); }

void GameSettlement::ShowRecords(const std::optional<GameRecord>& before, const std::optional<GameRecord>& after,
                                 const std::vector<int32_t>& perSecond, float liveTime) {
  const 游戏mode mode = GameProcess::游戏mode;
  if (bestRecordText) bestRecordText->text = RecordText(mode, after);
  // Only a record the run changed is new; a lost run writes none.
  if (newRecordMark) newRecordMark->SetActive(after && after != before);
  if (tapsPlot) {
    constexpr float kDay = 24.0f * 3600.0f;
    const int seconds = std::isfinite(liveTime) ? static_cast<int>(std::ceil(std::clamp(liveTime, 0.0f, kDay))) : 0;
    tapsPlot->Show(perSecond, seconds);
  }
}

std::string GameSettlement::RecordText(游戏mode mode, const std::optional<GameRecord>& record) {
  if (!record) return "尚无最佳记录";
  // 道 keeps the fastest time to its target, the other two the most tiles.
  switch (mode) {
    case 游戏mode::道: return fmt::format("最佳记录 {:.2f}秒", record->时间);
    case 游戏mode::空:
    case 游戏mode::悟: return fmt::format("最佳记录 {}块", record->块数);
  }
  return fmt::format("最佳记录 {}块 {:.2f}秒", record->块数, record->时间);
}

void GameSettlement::再来一局() {
  if (paid_) return;
  if (againInPlace && againInPlace()) return;
  PlayersDataController* c = PlayersDataController::Instance();
  if (!c || !c->PlayersSaveData) {
    engine::Log::Error("没有玩家存档，无法再来一局");
    return;
  }
  engine::Ref<GameSettlement> self(this);
  Players_EnergySystem::扣除体力(c->PlayersSaveData, 1, [self] {
    if (!self) return;
    self->paid_ = true;
    // The endless target is the best earlier endless count, which this run may just have raised:
    // it is taken as the lobby takes it. The other modes keep their target and time.
    const PlayersDataController* data = PlayersDataController::Instance();
    if (GameProcess::游戏mode == 游戏mode::空 && data && data->PlayersSaveData)
      GameProcess::目标块数 = data->PlayersSaveData->上次的空记录块数();
    // Another daily run is today's, should the day have turned since this one began.
    if (NextRun::IsDaily()) NextRun::Daily(TodayUtc());
    if (Global::加载游戏场景) Global::加载游戏场景();
  });
}
