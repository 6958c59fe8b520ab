#pragma once
// The run's mode and state, shared by the game process, the lobby and the player's best records.
// Kept below every game folder so that the records can name a mode without knowing the game.
#include <array>
#include <cstdint>

#include "engine/core/Enum.h"

// 道: reach a target count of tiles, the time taken counts; 空: endless until the first miss;
// 悟: as many tiles as possible before the time runs out.
enum class 游戏mode : int32_t { 道 = 0, 空 = 1, 悟 = 2 };
enum class 游戏状态 : int32_t { 未开始 = 0, 进行中 = 1, 游戏结束 = 2 };

template <>
struct engine::EnumTraits<游戏mode> {
  // No descriptions: a mode describes itself by its name.
  static constexpr std::array<EnumMember<游戏mode>, 3> members{{
      {游戏mode::道, "道"},
      {游戏mode::空, "空"},
      {游戏mode::悟, "悟"},
  }};
};

template <>
struct engine::EnumTraits<游戏状态> {
  static constexpr std::array<EnumMember<游戏状态>, 3> members{{
      {游戏状态::未开始, "未开始", "not started"},
      {游戏状态::进行中, "进行中", "in progress"},
      {游戏状态::游戏结束, "游戏结束", "over"},
  }};
};
