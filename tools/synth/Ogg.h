#pragma once
// Ogg Vorbis for the music: a piece of music is a few megabytes as PCM and a tenth of that
// compressed, and the game streams it while it plays. The effects stay PCM (Wav.h): they are short,
// and a tap must be heard without a decoder in between.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/Format.h"
#include "tools/synth/Mixing.h"

namespace synth {

// Quality on libvorbisenc's scale of -0.1 to 1: about 128 kbit/s for stereo at 44.1 kHz, where the
// zheng's plucks keep their edge.
inline constexpr float kMusicQuality = 0.4f;

// A stream's serial number is the only thing the encoder would otherwise pick at random: derive it
// from the file's name, so that a build makes the same bytes every time.
inline int SerialFor(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return static_cast<int>(h & 0x7fffffff);
}

inline std::vector<uint8_t> EncodeOgg(const Clip& clip, std::string_view name) {
  struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool dspReady = false, streamReady = false;
    Encoder() {
      vorbis_info_init(&info);
      vorbis_comment_init(&comment);
    }
    ~Encoder() {
      if (streamReady) ogg_stream_clear(&stream);
      if (dspReady) {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
      }
      vorbis_comment_clear(&comment);
      vorbis_info_clear(&info);
    }
  } e;
  if (vorbis_encode_init_vbr(&e.info, clip.channels, kSampleRate, kMusicQuality) != 0)
    throw std::runtime_error("the Vorbis encoder refuses this format");
  vorbis_comment_add_tag(&e.comment, "TITLE", std::string(name).c_str());
  vorbis_analysis_init(&e.dsp, &e.info);
  vorbis_block_init(&e.dsp, &e.block);
  e.dspReady = true;
  ogg_stream_init(&e.stream, SerialFor(name));
  e.streamReady = true;

  std::vector<uint8_t> out;
  auto write = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet id, comments, books;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &books);
  ogg_stream_packetin(&e.stream, &id);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &books);
  ogg_page page;
  // The headers stand on pages of their own, so the audio starts on a fresh page.
  while (ogg_stream_flush(&e.stream, &page) != 0) write(page);

  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
      vorbis_analysis(&e.block, nullptr);
      vorbis_bitrate_addblock(&e.block);
      while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
        ogg_stream_packetin(&e.stream, &packet);
        while (ogg_stream_pageout(&e.stream, &page) != 0) write(page);
      }
    }
  };
  const size_t frames = clip.Frames();
  const size_t channels = static_cast<size_t>(clip.channels);
  constexpr size_t kChunk = 4096;
  for (size_t at = 0; at < frames; at += kChunk) {
    const size_t n = std::min(kChunk, frames - at);
    float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      for (size_t c = 0; c < channels; ++c)
        buffer[c][i] = static_cast<float>(clip.pcm[(at + i) * channels + c]) / 32768.0f;
    vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
    drain();
  }
  vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream: its last page carries the end mark
  drain();
  while (ogg_stream_flush(&e.stream, &page) != 0) write(page);
  return out;
}

}  // namespace synth
