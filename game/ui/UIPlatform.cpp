/*
 * Asks the current desktop settings on every call, keeping no copy.
 */
#include "game/ui/UIPlatform.h"

#include "game/data/DesktopSettings.h"

bool UIPlatform::IsReducedMotion() { return DesktopSettings::Current().reducedMotion; }
