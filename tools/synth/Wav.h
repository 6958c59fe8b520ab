#pragma once
// 16-bit PCM RIFF/WAVE, written byte by byte so the files are the same on any host.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/synth/Format.h"
#include "tools/synth/Mixing.h"

namespace synth {

inline std::vector<uint8_t> EncodeWav(const Clip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.pcm.size() * 2);
  const uint32_t channels = static_cast<uint32_t>(clip.channels);
  const uint32_t blockAlign = channels * (kBitsPerSample / 8);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(channels);
  u32(kSampleRate);
  u32(kSampleRate * blockAlign);
  u16(blockAlign);
  u16(kBitsPerSample);
  tag("data");
  u32(dataBytes);
  for (int16_t s : clip.pcm) u16(static_cast<uint16_t>(s));
  return out;
}

// Writes beside the target and renames over it, so an interrupted build never leaves half a file
// that the game would try to play.
inline bool WriteFileReplacing(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                               std::string& error) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (f) f.close();
    if (!f) {
      error = "cannot write " + tmp.string();
      std::error_code ignored;
      std::filesystem::remove(tmp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace synth
