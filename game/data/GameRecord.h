#pragma once
// The best result of one game mode.
#include <cstdint>

#include "game/common/GameTypes.h"

struct GameRecord {
  游戏mode mode{};
  int32_t 块数 = 0;  // tile count
  float 时间 = 0;    // seconds
  int32_t 分数 = 0;  // score

  template <class V>
  void Fields(V& v) {
    v("mode", mode);
    v("块数", 块数);
    v("时间", 时间);
    v("分数", 分数);
  }

  bool operator==(const GameRecord&) const = default;
};
