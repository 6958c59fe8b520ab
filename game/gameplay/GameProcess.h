#pragma once
// One run of the tile game: the run state, the count of correct taps, the clock, the HUD, the
// target of each mode and the end of the run with its settlement, sound and record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/common/GameTypes.h"
#include "game/common/Singleton.h"
#include "game/data/GameRecord.h"
#include "game/gameplay/FrameReport.h"
#include "game/gameplay/RunLog.h"

namespace engine::ui {
class Text;
}
class GameSettlement;

class GameProcess : public Singleton<GameProcess> {
 public:
  // Written by the lobby before it loads the game scene; kept for the life of the application.
  static inline int32_t 目标块数 = 40;   // 道: tiles to reach; 空: the best earlier endless count
  static inline float 目标时间 = 10.0f;  // 悟: the time limit in seconds
  static inline ::游戏mode 游戏mode = ::游戏mode::道;
  // The seed the next run's grid is dealt from (a daily grid's, --seed's); taken by that run.
  // Without one a run draws its own from the engine's random source.
  static inline std::optional<uint32_t> nextSeed;
  // Set before the game scene loads, the next visit plays this log back instead of a run: its
  // mode, target, limit and seed, its taps at their times. It costs nothing and keeps nothing.
  static inline std::optional<RunLog> replayLog;

  游戏状态 游戏Status = 游戏状态::未开始;
  bool 游戏Win = false;
  engine::Ref<engine::ui::Text> topRightCpsText;
  engine::Ref<engine::ui::Text> topRightTimeText;
  engine::Ref<engine::ui::Text> topRightScoreText;
  engine::Ref<::GameSettlement> GameSettlement;
  float _hudStartTime = 0;
  int32_t _correctBlackClicks = 0;
  float _liveTime = 0;
  engine::Ref<engine::ui::Text> Title;
  engine::Ref<engine::ui::Text> Subtitle;
  // Correct taps counted in each second of the run: entry i holds those of second i from the start.
  std::vector<int32_t> tapsPerSecond;
  // The seed this run's grid is dealt from.
  uint32_t seed = 0;

  bool 正常() const { return 游戏Status == 游戏状态::进行中; }
  // The state of the scene's current run; false while no game process exists.
  static bool 游戏未开始();
  static bool 游戏进行中();
  static bool 游戏结束了();

  void 游戏开始();
  void 点击黑块();
  void 游戏结束();
  void 游戏结算();
  void 游戏胜利();
  void 游戏失败();
  // The motto of the current mode.
  static std::string Subtitle语();
  void RefreshTopRightHud();
  void 目标达成判断();
  // Back to a run not yet started, as a fresh scene's game process begins one: for a run that
  // starts again in place (practice) instead of with a new visit of the scene.
  void ResetForAnotherRun();
  // The player's best record of `mode`; none without one or without the player's records.
  static std::optional<GameRecord> BestRecord(::游戏mode mode);

  // The log of this run as it goes: every tap that reached the bottom row while it ran, stamped
  // with its event's time; its result once it is over.
  const RunLog& runLog() const { return runLog_; }
  // The log this visit plays back, if it is a replay.
  const std::optional<RunLog>& replay() const { return replay_; }
  static bool IsReplaying();
  // The grid tells which column of the bottom row a tap hit before it acts on the tap.
  void NoteTap(int32_t col);
  // A wrong tap: the run ends at the tap's time.
  void EndOnMiss();
  // Run time in whole milliseconds: of the input event being handled (held to the run's start),
  // of the frame, and the time the HUD last showed (the run's time once it is over).
  int64_t TapMs() const;
  int64_t FrameMs() const;
  int64_t RunMs() const { return liveMs_; }
  // The engine's game time at which the run started.
  double StartTime() const { return runStart_; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Refresh(int64_t ms);
  int64_t WuEndMs() const { return limitMs_ > 0 ? limitMs_ : 0; }
  void KeepRunLog();

  RunLog runLog_;
  std::optional<RunLog> replay_;
  double runStart_ = 0;
  bool started_ = false;
  int64_t liveMs_ = 0;
  int64_t limitMs_ = 0;
  FrameReport frames_;
  std::optional<GameRecord> recordBefore_;
};
