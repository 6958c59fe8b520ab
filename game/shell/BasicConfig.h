#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"

namespace engine::render {
struct Sprite;
}

// Platform mode of a build.
enum class 游戏模式 : int32_t { 电脑模式 = 0, 手机模式 = 1 };
// Build environment: release hides development-only objects.
enum class 打包环境 : int32_t { 开发 = 0, 测试 = 1, 正式 = 2 };

template <>
struct engine::EnumTraits<游戏模式> {
  static constexpr std::array<EnumMember<游戏模式>, 2> members{{
      {游戏模式::电脑模式, "电脑模式", "computer"},
      {游戏模式::手机模式, "手机模式", "phone"},
  }};
};
template <>
struct engine::EnumTraits<打包环境> {
  static constexpr std::array<EnumMember<打包环境>, 3> members{{
      {打包环境::开发, "开发", "development"},
      {打包环境::测试, "测试", "test"},
      {打包环境::正式, "正式", "release"},
  }};
};

struct BasicConfig_Base {
  int32_t Init_初始金钱 = 0;
  float 体力恢复间隔分钟 = 5.0f;
};

// The configuration asset authored with the project. The values the game ships with are set where
// the asset is made (scenes/), these are the defaults of a new asset.
struct BasicConfig {
  ::游戏模式 游戏模式 = ::游戏模式::手机模式;
  ::打包环境 打包环境 = ::打包环境::正式;
  std::vector<std::shared_ptr<engine::render::Sprite>> Logo;
  std::vector<std::shared_ptr<engine::render::Sprite>> 加载图片;
  std::vector<std::string> 加载台词;
  BasicConfig_Base 基础配置;
};

// A configuration asset for tables; it has no fields of its own.
struct ExcelConfig {};
