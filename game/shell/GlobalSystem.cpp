/*
 * Answers whether the configured environment is release and hides objects if so; the other two
 * calls are empty.
 */
#include "game/shell/GlobalSystem.h"

void GlobalSystem::Log(const std::string&, engine::LogLevel) {}
void GlobalSystem::测试环境(const std::function<void()>&) {}

bool GlobalSystem::IsRelease() { return ::Global::全局配置().打包环境 == ::打包环境::正式; }

void GlobalSystem::正式环境隐藏(engine::GameObject* self) {
  if (self && IsRelease()) self->SetActive(false);
}
