/*
 * Turns colour texts into engine colours and maps a value and its maximum onto a three-colour
 * ramp. ToColor picks the parser from the first character: after a '#' the rest goes to ParseHex,
 * anything else goes whole to ParseName. Both parsers report failure as nullopt, and ToColor alone
 * turns that into the log entry and the fallback colour.
 */
#include "game/util/ColorExtensions.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace ColorExtensions {

namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<engine::Color> ParseHex(std::string_view hex) {
  const std::size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  // Alpha starts at 255 because the 3 and 6 digit forms never write ch[3].
  std::array<uint8_t, 4> ch{0, 0, 0, 255};
  const bool shortForm = n <= 4;
  const std::size_t channels = shortForm ? n : n / 2;
  for (std::size_t i = 0; i < channels; ++i) {
    if (shortForm) {
      auto d = HexDigit(hex[i]);
      if (!d) return std::nullopt;
      // Times 17 equals writing the digit twice: 'A' is 10 and gives 170, which is 0xAA.
      ch[i] = static_cast<uint8_t>(*d * 17);
    } else {
      auto hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
      if (!hi || !lo) return std::nullopt;
      ch[i] = static_cast<uint8_t>(*hi * 16 + *lo);
    }
  }
  return engine::Color::FromRGBA8(ch[0], ch[1], ch[2], ch[3]);
}

// Keys must be lower case, since ParseName folds its input before comparing. Values are packed as
// 0xRRGGBBAA.
constexpr std::pair<std::string_view, uint32_t> kNames[] = {
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},    {"blue", 0x0000FFFF},   {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},  {"yellow", 0xFFFF00FF}, {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},   {"silver", 0xC0C0C0FF}, {"grey", 0x808080FF},
    {"black", 0x000000FF},     {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},  {"maroon", 0x800000FF},
    {"green", 0x008000FF},     {"olive", 0x808000FF},   {"navy", 0x000080FF},   {"teal", 0x008080FF},
    {"aqua", 0x00FFFFFF},      {"magenta", 0xFF00FFFF},
};

std::optional<engine::Color> ParseName(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& [name, rgba] : kNames)
    if (name == lower) return engine::Color::FromHex(rgba, true);
  return std::nullopt;
}

}  // namespace

engine::Color ToColor(std::string_view text) {
  // The emptiness test has to come before text[0] is read.
  std::optional<engine::Color> c = !text.empty() && text[0] == '#' ? ParseHex(text.substr(1)) : ParseName(text);
  if (c) return *c;
  engine::Log::Error("Invalid color string: " + std::string(text));
  return engine::Color::white();
}

engine::Color GetBatteryColor(int value, int max) {
  // A zero max is what a division would make of it: a positive value overflows to full, the rest
  // counts as empty.
  const float r = max == 0 ? (value > 0 ? 1.f : 0.f)
                           : engine::Clamp01(static_cast<float>(value) / static_cast<float>(max));
  constexpr engine::Color empty{1, 0.2f, 0.2f}, half{1, 1, 0}, full{0.2f, 1, 0.2f};
  // Each half of the ramp is stretched to its own 0 to 1: 25 of 100 gives r = 0.25, so the blend
  // is 0.5 between empty and half.
  return r <= 0.5f ? engine::Color::Lerp(empty, half, 2 * r) : engine::Color::Lerp(half, full, 2 * (r - 0.5f));
}

}  // namespace ColorExtensions
