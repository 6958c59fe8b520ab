/*
 * Forwards each call to the Energy inside the record and passes that same record along, because
 * the operations there apply their changes through it.
 */
#include "game/data/Players_EnergySystem.h"

#include "game/data/PlayersSaveData.h"

void Players_EnergySystem::扣除体力(PlayersSaveData* self, int32_t num, const std::function<void()>& fun) {
  if (self) self->Energy.扣除体力(*self, num, fun);
}

int32_t Players_EnergySystem::增加体力(PlayersSaveData* self, int32_t num) {
  return self ? self->Energy.增加体力(*self, num) : 0;
}

void Players_EnergySystem::体力恢复计算(PlayersSaveData* self) {
  if (self) self->Energy.体力恢复计算(*self);
}

void Players_EnergySystem::应用启动离线体力累计(PlayersSaveData* self) {
  if (self) self->Energy.应用启动离线体力累计(*self);
}
