#pragma once
// What the synthesiser writes: the game's own list of sounds, as 16-bit PCM at one sample rate.
#include "game/audio/SoundSet.h"

namespace synth {

inline constexpr int kSampleRate = 44100;
inline constexpr int kBitsPerSample = 16;

using sounds::FindSound;
using sounds::kSoundSet;
using sounds::LengthClass;
using sounds::LengthRange;
using sounds::SecondsRange;
using sounds::SoundFile;
using sounds::SoundRole;

}  // namespace synth
