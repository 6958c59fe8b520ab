#include "app/Autoplay.h"

namespace app {

void AutoplayBot::BeforeFrame(double, engine::Input&) {}

}  // namespace app
