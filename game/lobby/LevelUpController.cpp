/*
 * Clones the template under this object's transform for each level-up, so Clear can empty it by
 * destroying the transform's children.
 */
#include "game/lobby/LevelUpController.h"

#include "game/util/ObjectExtensions.h"
#include "game/util/TransformExtensions.h"

void LevelUpController::Awake() { instance_ = engine::Ref<LevelUpController>(this); }

void LevelUpController::LevelUp(int) { ObjectExtensions::创建(LevelUpTemplate, transform()); }

void LevelUpController::Clear() { TransformExtensions::DestroyChildren(transform()); }
