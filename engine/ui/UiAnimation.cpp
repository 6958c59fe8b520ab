/*
 * Builds animation tracks that write their values into UI components. Each public function
 * supplies the keys and a bind function; binding looks up the component on a given object and
 * pairs it with a setter that casts the untyped pointer back and writes the field. Colour and
 * alpha keys travel as packed floats, while sprite frames have a setter of their own.
 */
#include "engine/ui/UiAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

template <class C>
anim::Binding BindTo(GameObject* go, void (*set)(void*, const float*)) {
  anim::Binding b;
  C* c = go ? go->GetComponent<C>() : nullptr;
  // With no object or no such component, the binding goes back without owner, pointer or setter.
  if (!c) return b;
  b.owner = Ref<Object>(c);
  b.obj = c;
  b.set = set;
  return b;
}

anim::Binding BindGraphicAlpha(GameObject* go) {
  return BindTo<Graphic>(go, [](void* o, const float* v) { static_cast<Graphic*>(o)->color.a = v[0]; });
}
anim::Binding BindColor(GameObject* go) {
  return BindTo<Graphic>(go, [](void* o, const float* v) {
    static_cast<Graphic*>(o)->color = {v[0], v[1], v[2], v[3]};
  });
}
anim::Binding BindGroupAlpha(GameObject* go) {
  return BindTo<CanvasGroup>(go, [](void* o, const float* v) { static_cast<CanvasGroup*>(o)->alpha = v[0]; });
}
anim::Binding BindSprite(GameObject* go) {
  anim::Binding b = BindTo<Image>(go, nullptr);
  if (b) b.setSprite = [](void* o, const std::shared_ptr<render::Sprite>& s) { static_cast<Image*>(o)->sprite = s; };
  return b;
}

void PackFloat(float v, float* o) { o[0] = v; }

}  // namespace

anim::Track GraphicAlphaTrack(std::string path, std::initializer_list<anim::KeyOf<float>> keys) {
  return anim::MakeTrack<float>(std::move(path), "graphic alpha", 1, BindGraphicAlpha, keys, PackFloat);
}

anim::Track ColorTrack(std::string path, std::initializer_list<anim::KeyOf<Color>> keys) {
  // The packing order must match the indices BindColor reads: {1, 0.5, 0, 1} puts 0.5 in o[1],
  // which becomes green.
  return anim::MakeTrack<Color>(std::move(path), "colour", 4, BindColor, keys, [](const Color& c, float* o) {
    o[0] = c.r;
    o[1] = c.g;
    o[2] = c.b;
    o[3] = c.a;
  });
}

anim::Track GroupAlphaTrack(std::string path, std::initializer_list<anim::KeyOf<float>> keys) {
  return anim::MakeTrack<float>(std::move(path), "canvas group alpha", 1, BindGroupAlpha, keys, PackFloat);
}

anim::Track SpriteTrack(std::string path, std::initializer_list<anim::SpriteKey> frames) {
  anim::Track t;
  t.path = std::move(path);
  t.property = "sprite";
  t.sprite = true;
  // Zero float channels, since the frames are held in t.frames.
  t.n = 0;
  t.bind = BindSprite;
  t.frames.assign(frames.begin(), frames.end());
  return t;
}

}  // namespace engine::ui
