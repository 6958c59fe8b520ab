/*
 * Lends out the controller's player record without ownership; null without a controller.
 */
#include "data/ListenController.h"

#include "data/PlayersDataController.h"

PlayersSaveData* ListenController::PlayersSaveData() const {
  PlayersDataController* c = PlayersDataController::Instance();
  return c ? c->PlayersSaveData.get() : nullptr;
}
