// The game runner. The full runner (window, headless, automation flags) lives in app/Runner.
#include <cstdio>

#include "engine/core/World.h"

int main() {
  engine::World world;
  world.Step(1.0f / 60.0f);
  std::puts("tiles");
  return 0;
}
