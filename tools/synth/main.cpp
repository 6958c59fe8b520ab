// tiles_synth <folder>: writes the game's sound set into <folder>. Silent on success.
#include <cstdio>
#include <string>

#include "tools/synth/Writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argc > 0 ? argv[0] : "tiles_synth");
    return 2;
  }
  std::string error;
  if (!synth::WriteSoundSet(argv[1], error)) {
    std::fprintf(stderr, "tiles_synth: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
