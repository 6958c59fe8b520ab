/*
 * Fits the picture on the same object at start, then sets its anchors.
 */
#include "game/shell/ImageAutoSizeToScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/util/ImageExtensions.h"

void ImageAutoSizeToScene::Awake() { Image = GetComponent<engine::ui::Image>(); }

void ImageAutoSizeToScene::Start() {
  if (Image) ImageExtensions::自动调整背景图(Image.get());
  设置定位();
}

void ImageAutoSizeToScene::设置定位() {
  // Centred pictures keep the anchors and pivot they already have.
  if (定位 != ::定位::正下方) return;
  if (auto* rt = engine::ui::RectOf(this)) {
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->pivot = {0.5f, 0};
  }
}
