#include "game/gameplay/GameProcess.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioFile.h"
#include "game/data/PlayersDataController.h"
#include "game/gameplay/GameSettlement.h"
#include "game/gameplay/RunEnd.h"
#include "game/gameplay/RunKind.h"
#include "game/gameplay/RunLogStore.h"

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

bool GameProcess::IsReplaying() {
  const GameProcess* p = Instance();
  return p && p->replay_.has_value();
}

void GameProcess::Awake() {
  Singleton<GameProcess>::Awake();
  if (IsDestroy()) return;
  // A replay brings its run with it: mode, target, limit and seed are the log's.
  if (replayLog) {
    replay_ = std::move(replayLog);
    replayLog.reset();
    游戏mode = replay_->mode;
    目标块数 = replay_->target;
    目标时间 = static_cast<float>(static_cast<double>(replay_->limitMs) / 1000.0);
  }
  seed = replay_ ? replay_->seed : nextSeed.value_or(engine::Random::NextUInt());
  nextSeed.reset();
  limitMs_ = replay_ ? replay_->limitMs : ToRunMs(目标时间);
  runLog_ = RunLog{};
  runLog_.mode = 游戏mode;
  runLog_.target = 目标块数;
  runLog_.limitMs = limitMs_;
  runLog_.seed = seed;
  runLog_.build = engine::Application::version();
  if (!replay_ && NextRun::IsDaily()) runLog_.daily = NextRun::date.ToString();
}

void GameProcess::Start() {
  if (Title) Title->text = engine::EnumName(游戏mode);
  if (Subtitle) Subtitle->text = Subtitle语();
}

void GameProcess::LateUpdate() {
  // After every tap of the frame, those of keys included, so that in 悟 a tap whose event came
  // before the limit still counts in the frame that passes it.
  if (!游戏进行中()) return;
  frames_.Add(static_cast<double>(engine::Time::unscaledDeltaTime()));
  RefreshTopRightHud();
}

int64_t GameProcess::TapMs() const {
  const double at = engine::Input::Current().eventTime();
  return std::max<int64_t>(0, ToRunMs(at - runStart_));
}

int64_t GameProcess::FrameMs() const { return std::max<int64_t>(0, ToRunMs(engine::Time::timeAsDouble() - runStart_)); }

void GameProcess::NoteTap(int32_t col) {
  if (游戏Status != 游戏状态::进行中) return;
  const int64_t ms = TapMs();
  // The time of 悟 ran out before this tap: the run is over, and the tap comes after it.
  if (游戏mode == ::游戏mode::悟 && ms >= WuEndMs()) {
    Refresh(WuEndMs());
    return;
  }
  TapBy by = TapBy::Mouse;
  switch (engine::Input::Current().eventDevice()) {
    case engine::InputDevice::Touch: by = TapBy::Touch; break;
    case engine::InputDevice::Key: by = TapBy::Key; break;
    default: break;
  }
  runLog_.taps.push_back({ms, col, by});
}

void GameProcess::EndOnMiss() {
  // The HUD stops at the miss, not at the frame that handled it.
  if (游戏Status == 游戏状态::进行中) Refresh(TapMs());
  游戏结束();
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
  runStart_ = engine::Time::timeAsDouble();
  started_ = true;
  frames_.Begin(1.0 / std::max(engine::Screen::refreshRate(), 1));
  RefreshTopRightHud();
}

void GameProcess::RefreshTopRightHud() {
  int64_t ms = FrameMs();
  // 悟's clock stops at its limit: the run ends there, whichever frame passes it.
  if (游戏mode == ::游戏mode::悟) ms = std::min(ms, WuEndMs());
  Refresh(ms);
}

void GameProcess::Refresh(int64_t ms) {
  if (!topRightTimeText && !topRightCpsText && !topRightScoreText) return;
  liveMs_ = ms;
  _liveTime = static_cast<float>(static_cast<double>(ms) / 1000.0);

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
    case ::游戏mode::悟: reached = liveMs_ >= WuEndMs(); break;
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
  // Counted at the time of its own event, not of the frame that handles it.
  const int64_t ms = TapMs();
  if (游戏mode == ::游戏mode::悟 && ms >= WuEndMs()) {
    Refresh(WuEndMs());
    return;
  }
  _correctBlackClicks += 1;
  // Held to a day of seconds: a clock that ran away must not make the list grow without end.
  constexpr int64_t kLastSecond = 24 * 3600;
  const auto second = static_cast<std::size_t>(std::min(ms / 1000, kLastSecond));
  if (tapsPerSecond.size() <= second) tapsPerSecond.resize(second + 1, 0);
  tapsPerSecond[second] += 1;
  Refresh(ms);
  目标达成判断();
}

void GameProcess::游戏结束() {
  if (游戏结束了()) return;
  游戏Status = 游戏状态::游戏结束;
  engine::Log::Error("游戏结束!");
  const std::optional<GameRecord> before = BestRecord(游戏mode);
  recordBefore_ = before;
  // The panel is filled before the record changes.
  游戏结算();
  if (游戏Win) {
    游戏胜利();
  } else {
    AudioFile::停止音乐();
    AudioSFX::游戏失败音效();
  }
  const std::optional<GameRecord> after = BestRecord(游戏mode);
  // Then the panel learns how the record stands after the run, and the run's rhythm.
  if (GameSettlement) GameSettlement->ShowRecords(before, after, tapsPerSecond, _liveTime);
  runLog_.result = {_correctBlackClicks, liveMs_, 游戏Win};
  if (started_) {
    engine::Log::Info(frames_.Line());
    // The run behind a new best record is kept as the mode's best; practice keeps no log at all.
    if (!replay_ && !NextRun::IsPractice()) KeepRunLog();
  }
  KeepRunEnd(*this);
}

void GameProcess::KeepRunLog() {
  // Only the three modes have a name a log can carry; a run of any other never reaches a record.
  if (游戏mode != ::游戏mode::道 && 游戏mode != ::游戏mode::空 && 游戏mode != ::游戏mode::悟) return;
  // The logs stand beside the player's records: a run without them (a scene on its own) keeps none.
  if (!PlayersDataController::Instance()) return;
  const std::optional<GameRecord> best = BestRecord(游戏mode);
  const bool newBest = 游戏Win && best && best != recordBefore_;
  RunLogStore::Keep(runLog_, newBest);
}

void GameProcess::ResetForAnotherRun() {
  游戏Status = 游戏状态::未开始;
  游戏Win = false;
  _hudStartTime = 0;
  _correctBlackClicks = 0;
  _liveTime = 0;
  tapsPerSecond.clear();
  // A run of its own: its own seed, an empty log, a fresh clock and frame report.
  seed = nextSeed.value_or(engine::Random::NextUInt());
  nextSeed.reset();
  runLog_.seed = seed;
  runLog_.taps.clear();
  runLog_.result = {};
  runStart_ = 0;
  started_ = false;
  liveMs_ = 0;
  frames_ = FrameReport{};
  recordBefore_.reset();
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
  // A replay plays a run already counted: it keeps no record. A daily run keeps its result in the
  // daily book, a practice run nothing.
  if (replay_ || !NextRun::KeepsRecord()) return;
  if (PlayersDataController* c = PlayersDataController::Instance(); c && c->PlayersSaveData)
    c->PlayersSaveData->是否新纪录(游戏mode, _correctBlackClicks, _liveTime, 0);
}

void GameProcess::游戏失败() {
  AudioFile::停止音乐();
  AudioSFX::游戏失败音效();
}
