/*
 * Joins the saved best records into one string and compares it with the string kept at the last
 * MarkSeen, so a changed number, an added record or another order counts as news.
 */
#include "game/lobby/NewRecordNotice.h"

#include <fmt/format.h>

#include "game/data/PlayersDataController.h"

std::string NewRecordNotice::Signature() {
  auto* c = PlayersDataController::Instance();
  if (!c || !c->PlayersSaveData) return {};
  std::string s;
  for (const GameRecord& r : c->PlayersSaveData->最佳游戏记录)
    s += fmt::format("{}:{}:{}:{};", static_cast<int>(r.mode), r.块数, r.时间, r.分数);
  return s;
}

bool NewRecordNotice::HasNewRecord() {
  const std::string now = Signature();
  // Without saved records the string is empty, and that is not news.
  return !now.empty() && (!seen_ || *seen_ != now);
}

void NewRecordNotice::MarkSeen() { seen_ = Signature(); }

void NewRecordNotice::Start() { StartRoutine(ShowWhenNew()); }

engine::Routine NewRecordNotice::ShowWhenNew() {
  // After the dot's own first frame, which hides it.
  co_await engine::NextFrame{};
  if (红点 && HasNewRecord()) 红点->显示();
}
