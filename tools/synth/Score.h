#pragma once
// Melodies are written in numbered notation (简谱) on the pentatonic scale 宫 商 角 徵 羽 = 1 2 3 5 6,
// one token per step:
//   1 2 3 5 6   a note; ' after it raises an octave, , lowers one (6, is the 羽 below 1, 1' the 宫 above)
//   -           holds the note before one more step
//   0           a rest
//   ~  /  \     ornaments: vibrato, slide up from the string below, slide down to the string below
//   !  ?        a stronger or a lighter touch
//   |           a bar line, for the eye only
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/Instruments.h"

namespace synth {

// All pieces share 1 = D: the open strings of a D-tuned zheng.
inline constexpr double kGongHz = 293.6648;  // D4

inline double PitchHz(int semitonesFromGong) { return kGongHz * SemitonesToRatio(semitonesFromGong); }

struct ScoreNote {
  double start = 0;    // seconds from the start of the score
  double seconds = 0;  // written length
  int semitone = 0;    // from 1 = D4
  float touch = 1.0f;
  Ornament ornament = Ornament::None;
  double bend = 0;  // semitones down to the neighbouring pentatonic note, for slides
};

struct Score {
  std::vector<ScoreNote> notes;
  int steps = 0;
};

// Distance in semitones from a note down to the pentatonic note below it.
inline int PentatonicStepDown(int semitone) {
  static constexpr int kScale[] = {0, 2, 4, 7, 9};
  const int pc = ((semitone % 12) + 12) % 12;
  int below = -3;  // 羽 of the octave below
  for (int s : kScale) {
    if (s < pc) below = s;
  }
  return pc - below;
}

// Throws on a malformed token: a typo in a melody should stop the build, not play a wrong note.
inline Score ParseScore(std::string_view text, double stepSeconds) {
  static constexpr int kDegree[] = {0, 0, 2, 4, 5, 7, 9, 11};
  Score score;
  int current = -1;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\n' || c == '\t' || c == '|') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\t' && text[end] != '|') ++end;
    const std::string_view token = text.substr(i, end - i);
    i = end;
    if (token == "-") {
      if (current < 0) throw std::logic_error("score: a hold with nothing to hold");
      score.notes[static_cast<size_t>(current)].seconds += stepSeconds;
    } else if (token == "0") {
      current = -1;
    } else {
      if (token[0] < '1' || token[0] > '7') throw std::logic_error("score: bad token " + std::string(token));
      ScoreNote note;
      note.start = score.steps * stepSeconds;
      note.seconds = stepSeconds;
      note.semitone = kDegree[token[0] - '0'];
      for (char m : token.substr(1)) {
        switch (m) {
          case '\'': note.semitone += 12; break;
          case ',': note.semitone -= 12; break;
          case '~': note.ornament = Ornament::Vibrato; break;
          case '/': note.ornament = Ornament::SlideUp; break;
          case '\\': note.ornament = Ornament::SlideDown; break;
          case '!': note.touch = 1.2f; break;
          case '?': note.touch = 0.6f; break;
          default: throw std::logic_error("score: bad token " + std::string(token));
        }
      }
      note.bend = PentatonicStepDown(note.semitone);
      score.notes.push_back(note);
      current = static_cast<int>(score.notes.size()) - 1;
    }
    ++score.steps;
  }
  return score;
}

}  // namespace synth
