#pragma once
// Pictures the game paints for itself in ink on its rice paper: the loading pictures and the
// splash's two seals.
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace art {

// Distant mountains in mist, bamboo in the wind, a lone boat under the moon. Made once, shared.
const std::vector<std::shared_ptr<engine::render::Sprite>>& LoadingPictures();
// The studio's square seal ("墨白出品") and the game's title seal ("道空悟"), the characters cut
// out of the vermilion. Without a font the seals are plain.
std::shared_ptr<engine::render::Sprite> StudioSeal();
std::shared_ptr<engine::render::Sprite> TitleSeal();

}  // namespace art
