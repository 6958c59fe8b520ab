/*
 * Switches an icon between its known and unknown looks by toggling two images and swapping the
 * frame's sprite.
 */
#include "game/lobby/UI_Prop.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void UI_Prop::设置物品(std::shared_ptr<engine::render::Sprite> sprite, int 品质) {
  // Guards the indexing below: with three frames, 0 to 2 pass, while -1 and 3 fall back.
  if (品质 < 0 || 品质 >= static_cast<int>(物品品质.size())) {
    engine::Log::Warning("物品品质 " + std::to_string(品质) + " 不在品质列表内，显示为未知物品", this);
    未知();
    return;
  }
  if (物品image) {
    物品image->gameObject()->SetActive(true);
    // Without a new sprite the image keeps its previous picture.
    if (sprite) 物品image->sprite = std::move(sprite);
  }
  if (品质image) 品质image->sprite = 物品品质[品质];
  if (未知物品) 未知物品->gameObject()->SetActive(false);
}

void UI_Prop::未知() {
  if (物品image) 物品image->gameObject()->SetActive(false);
  if (未知物品) 未知物品->gameObject()->SetActive(true);
  if (品质image) 品质image->sprite = 未知品质;
}
