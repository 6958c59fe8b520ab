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
#include "game/gameplay/Rhythm.h"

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
  // The correct taps of the run in their order, for its rhythm on the result card.
  std::vector<RhythmTap> rhythmTaps;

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

  void Start() override;
  void Update() override;
};
