/*
 * Formats version, screen and processor width into one line and writes it to the text at start;
 * later screen changes don't update it.
 */
#include "game/shell/ClientInfo.h"

#include <fmt/format.h>

#include "engine/core/Application.h"

std::string ClientInfo::Version() { return engine::Application::version(); }

std::string ClientInfo::Line() {
  return fmt::format("{}_{}_{}x{}_{}hz_{}", "Client", Version(), engine::Screen::width(), engine::Screen::height(),
                     engine::Screen::refreshRate(), engine::SystemInfo::Is64Bit() ? "x64" : "x32");
}

void ClientInfo::Start() {
  if (text) text->text = Line();
}
