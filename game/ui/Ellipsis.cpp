/*
 * Adds up fixed steps to ChangeInterval and then rebuilds the caption from Title, so dots never
 * pile up in the text.
 */
#include "game/ui/Ellipsis.h"

#include "engine/core/Time.h"

void Ellipsis::SetTitle(const std::string& title) {
  Title = title;
  if (Text) Text->text = title;
}

void Ellipsis::FixedUpdate() {
  timer += engine::Time::fixedDeltaTime();
  if (timer < ChangeInterval) return;
  timer = 0;
  dotCount = (dotCount + 1) % 4;
  if (Text) Text->text = Title + std::string(static_cast<std::size_t>(dotCount), '.');
}
