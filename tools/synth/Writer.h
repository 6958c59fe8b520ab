#pragma once
// Renders the whole sound set into a folder. The sounds are independent, so each gets its own thread:
// the build waits for the longest piece of music rather than for all of them in turn.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/synth/Format.h"
#include "tools/synth/Ogg.h"
#include "tools/synth/Sounds.h"
#include "tools/synth/Wav.h"

namespace synth {

// A file's bytes in the form its name asks for: the music as Ogg Vorbis, the effects as WAV.
inline std::vector<uint8_t> Encode(const SoundFile& file, const Clip& clip) {
  return sounds::IsStreamed(file) ? EncodeOgg(clip, file.fileName) : EncodeWav(clip);
}

// Renders `files` into `folder`, each on its own thread. Returns false with a message in `error` when
// a sound cannot be made or written.
inline bool WriteSounds(const std::filesystem::path& folder, const std::vector<SoundFile>& files, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder)) {
    error = "cannot create folder " + folder.string() + (ec ? ": " + ec.message() : "");
    return false;
  }
  std::vector<std::string> errors(files.size());
  std::vector<std::thread> workers;
  workers.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    workers.emplace_back([&folder, &files, &errors, i] {
      const SoundFile& file = files[i];
      try {
        WriteFileReplacing(folder / file.fileName, Encode(file, RenderSound(file.role)), errors[i]);
      } catch (const std::exception& e) { errors[i] = std::string(file.fileName) + ": " + e.what(); }
    });
  }
  for (std::thread& w : workers) w.join();
  for (const std::string& e : errors) {
    if (!e.empty()) {
      error = e;
      return false;
    }
  }
  return true;
}

// Every file the set names; a role without one is not made.
inline std::vector<SoundFile> MadeSounds() {
  std::vector<SoundFile> made;
  for (const SoundFile& f : kSoundSet)
    if (sounds::IsMade(f)) made.push_back(f);
  return made;
}

// Removes the sounds of earlier sets from the folder (a sound renamed, one no longer made, one
// half-written), which the install would otherwise carry along with the folder. False when one
// cannot be removed.
inline bool ClearOtherSounds(const std::filesystem::path& folder, const std::vector<SoundFile>& keep) {
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::filesystem::path& p = entry.path();
    const std::string ext = p.extension().string();
    if (ext != ".wav" && ext != ".ogg" && ext != ".tmp") continue;
    const std::string name = p.filename().string();
    if (std::none_of(keep.begin(), keep.end(), [&](const SoundFile& f) { return name == f.fileName; }))
      stale.push_back(p);
  }
  bool ok = !ec;
  for (const auto& p : stale) ok = std::filesystem::remove(p, ec) && ok;
  return ok;
}

inline bool WriteSoundSet(const std::filesystem::path& folder, std::string& error) {
  const std::vector<SoundFile> made = MadeSounds();
  if (!WriteSounds(folder, made, error)) return false;
  if (!ClearOtherSounds(folder, made)) {
    error = "cannot clear the sounds of an earlier set from " + folder.string();
    return false;
  }
  return true;
}

}  // namespace synth
