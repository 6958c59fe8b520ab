#include "game/ui/UIPlatform.h"

#include "game/data/DesktopSettings.h"

bool UIPlatform::减少动效() { return DesktopSettings::Current().reducedMotion; }
