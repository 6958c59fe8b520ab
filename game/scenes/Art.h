#pragma once
// Pictures the game paints for itself in ink on its rice paper: the loading pictures and the
// splash's two seals.
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace art {

// Painting these takes longer than the rest of the start together, and none is seen on the first
// frame (the loading panel shows its pictures once a scene loads behind it, the splash its seals
// after the health notice): until FinishPictures the sprites handed out are stand-ins of the same
// name (the bare paper for the loading pictures, blank seals). The loading pictures are painted on
// a thread of their own meanwhile.

// Distant mountains in mist, bamboo in the wind, a lone boat under the moon. Made once, shared.
const std::vector<std::shared_ptr<engine::render::Sprite>>& LoadingPictures();
// The studio's square seal ("墨白出品") and the game's title seal ("道空悟"), the characters cut
// out of the vermilion. Without a font the seals are plain.
std::shared_ptr<engine::render::Sprite> StudioSeal();
std::shared_ptr<engine::render::Sprite> TitleSeal();
// Puts the painted pictures into the sprites handed out, waiting for the painters if they are not
// done, and cuts the seals (with the font, so on the main thread). From the second frame on, so the
// first is never held up.
void FinishPictures();

}  // namespace art
