/*
 * Looks the controller up on every call and lends its record without ownership.
 */
#include "game/data/ListenController.h"

#include "game/data/PlayersDataController.h"

PlayersSaveData* ListenController::PlayersSaveData() const {
  PlayersDataController* c = PlayersDataController::Instance();
  return c ? c->PlayersSaveData.get() : nullptr;
}
