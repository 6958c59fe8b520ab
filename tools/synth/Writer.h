#pragma once
// Renders the whole sound set into a folder. The sounds are independent, so each gets its own thread:
// the build waits for the longest piece of music rather than for all of them in turn.
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/synth/Format.h"
#include "tools/synth/Sounds.h"
#include "tools/synth/Wav.h"

namespace synth {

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
        WriteFileReplacing(folder / file.fileName, EncodeWav(RenderSound(file.role)), errors[i]);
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

inline bool WriteSoundSet(const std::filesystem::path& folder, std::string& error) {
  return WriteSounds(folder, std::vector<SoundFile>(kSoundSet.begin(), kSoundSet.end()), error);
}

}  // namespace synth
