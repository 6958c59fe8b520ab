#include "game/gameplay/GameProcess.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioFile.h"
#include "game/data/PlayersDataController.h"
#include "game/gameplay/GameSettlement.h"
#include "game/gameplay/RunEnd.h"
#include "game/gameplay/RunKind.h"

bool GameProcess::游戏未开始() {
  const GameProcess* p = Instance();
  return p && p->游戏Status == 游戏状态::未开始;
}

bool GameProcess::游戏进行中() {
  const GameProcess* p = Instance();
  return p && p->游戏Status == 游戏状态::进行中;
}

bool GameProcess::游戏结束了() {
  const GameProcess* p = Instance();
  return p && p->游戏Status == 游戏状态::游戏结束;
}

std::string GameProcess::Subtitle语() {
  switch (游戏mode) {
    case ::游戏mode::悟: return "悟在刹那，多点见功";
    case ::游戏mode::空: return "游于无穷，一失即止";
    default: return "行满则至，速者居先";
  }
}

void GameProcess::Start() {
  if (Title) Title->text = engine::EnumName(游戏mode);
  if (Subtitle) Subtitle->text = Subtitle语();
}

void GameProcess::Update() {
  if (游戏进行中()) RefreshTopRightHud();
}

void GameProcess::游戏开始() {
  // A wrong tap can reach the grid while the loading panel still covers it and end the run
  // before it began. The panel's close must not bring that run back to life: it would play on
  // under its own settlement and could end, sound and settle a second time.
  if (游戏Status == 游戏状态::游戏结束) return;
  游戏Status = 游戏状态::进行中;
  engine::Log::Info("游戏模式:" + engine::EnumName(游戏mode));
  // The clock starts when the loading panel closes, not at the first tap.
  _hudStartTime = engine::Time::time();
  RefreshTopRightHud();
}

void GameProcess::RefreshTopRightHud() {
  if (!topRightTimeText && !topRightCpsText && !topRightScoreText) return;
  _liveTime = engine::Time::time() - _hudStartTime;

  if (topRightTimeText) {
    topRightTimeText->text = 游戏mode == ::游戏mode::悟 ? fmt::format("{:.1f}/{:.1f}s", _liveTime, 目标时间)
                                                        : fmt::format("{:.1f}s", _liveTime);
  }
  if (topRightScoreText) {
    topRightScoreText->text = 游戏mode == ::游戏mode::道 ? fmt::format("{}/{}", _correctBlackClicks, 目标块数)
                                                         : fmt::format("{}", _correctBlackClicks);
  }
  if (topRightCpsText) {
    const float rate = _liveTime > 0.0001f ? static_cast<float>(_correctBlackClicks) / _liveTime * 60.0f : 0.0f;
    topRightCpsText->text = fmt::format("{:.2f}CPM", rate);
  }
  目标达成判断();
}

void GameProcess::目标达成判断() {
  if (游戏Status != 游戏状态::进行中) return;
  bool reached = false;
  switch (游戏mode) {
    case ::游戏mode::道:
    case ::游戏mode::空: reached = _correctBlackClicks >= 目标块数; break;
    case ::游戏mode::悟: reached = _liveTime >= 目标时间; break;
    default: break;  // an unlisted mode has no target: only a miss ends it
  }
  if (!reached) return;
  游戏Win = true;
  // Endless play goes on, now counted as won, until the next miss.
  if (游戏mode == ::游戏mode::空) return;
  游戏结束();
}

void GameProcess::点击黑块() {
  if (游戏Status != 游戏状态::进行中) return;
  _correctBlackClicks += 1;
  // Held to a day of seconds: a clock that ran away must not make the list grow without end.
  constexpr double kLastSecond = 24.0 * 3600.0;
  const double since = std::clamp(static_cast<double>(engine::Time::time()) - _hudStartTime, 0.0, kLastSecond);
  const auto second = static_cast<std::size_t>(std::floor(since));
  if (tapsPerSecond.size() <= second) tapsPerSecond.resize(second + 1, 0);
  tapsPerSecond[second] += 1;
  rhythmTaps.push_back({since, 0, false});
  RefreshTopRightHud();
  目标达成判断();
}

void GameProcess::游戏结束() {
  if (游戏结束了()) return;
  游戏Status = 游戏状态::游戏结束;
  engine::Log::Error("游戏结束!");
  const std::optional<GameRecord> before = BestRecord(游戏mode);
  // The panel is filled before the record changes.
  游戏结算();
  if (游戏Win) {
    游戏胜利();
  } else {
    AudioFile::停止音乐();
    AudioSFX::游戏失败音效();
  }
  // Then the panel learns how the record stands after the run, and the run's rhythm.
  if (GameSettlement) GameSettlement->ShowRecords(before, BestRecord(游戏mode), tapsPerSecond, _liveTime);
  KeepRunEnd(*this);
}

void GameProcess::ResetForAnotherRun() {
  游戏Status = 游戏状态::未开始;
  游戏Win = false;
  _hudStartTime = 0;
  _correctBlackClicks = 0;
  _liveTime = 0;
  tapsPerSecond.clear();
  rhythmTaps.clear();
}

std::optional<GameRecord> GameProcess::BestRecord(::游戏mode mode) {
  const PlayersDataController* c = PlayersDataController::Instance();
  if (!c || !c->PlayersSaveData) return std::nullopt;
  for (const GameRecord& r : c->PlayersSaveData->最佳游戏记录)
    if (r.mode == mode) return r;
  return std::nullopt;
}

void GameProcess::游戏结算() {
  if (GameSettlement) GameSettlement->数据结算();
}

void GameProcess::游戏胜利() {
  AudioSFX::游戏胜利音效();
  // A daily run keeps its result in the daily book, a practice run nothing.
  if (!NextRun::KeepsRecord()) return;
  if (PlayersDataController* c = PlayersDataController::Instance(); c && c->PlayersSaveData)
    c->PlayersSaveData->是否新纪录(游戏mode, _correctBlackClicks, _liveTime, 0);
}

void GameProcess::游戏失败() {
  AudioFile::停止音乐();
  AudioSFX::游戏失败音效();
}
