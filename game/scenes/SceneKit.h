#pragma once
// The one kit the scene layouts and the UI templates are built with. Every rectangle is given in
// design pixels from the top-left corner of the parent's rectangle, x to the right and y downward:
// the way the UI dump reports positions and the automation scripts click them, so a layout can be
// read against either. Anchors and pivot sit at the parent's top-left corner.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace kit {

// The size every layout is drawn for.
constexpr engine::Vec2 kDesign{1080, 1920};

// A screen's canvas that fits whatever screen it shows on: scaled so that the whole design fits
// the screen's safe area, with its frame "SafeArea" clear of the unsafe strips (and no wider than
// 3:4 on a landscape window), in which its objects are laid out (shell/SafeLayout). Made before
// anything else of the screen, so it has everything in place before any view reads a position.
engine::ui::Canvas* ScreenCanvas(const std::string& name, engine::GameObject* parent = nullptr);

// An empty UI object on `r`.
engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Rect r);
// Puts `go`, made elsewhere (a part a template built), on `r` of its parent the way Box does.
void Place(engine::GameObject* go, engine::Rect r);
// An empty UI object filling its parent.
engine::GameObject* Stretch(const std::string& name, engine::GameObject* parent);
// A plain image on `go`; it takes no taps unless `raycast`.
engine::ui::Image* Fill(engine::GameObject* go, engine::Color c, bool raycast = false);
// Box + Fill.
engine::ui::Image* Panel(const std::string& name, engine::GameObject* parent, engine::Rect r, engine::Color c,
                         bool raycast = false);
// A text that takes no taps. It is drawn whole, never broken or cut: a layout's own words are
// sized to their boxes.
engine::ui::Text* Label(const std::string& name, engine::GameObject* parent, engine::Rect r, const std::string& str,
                        int size, engine::Color c, engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
// Makes `t` break its lines at the box's width and cut what falls below its height: for texts whose
// words come from elsewhere (a popup's message, a button's caption, a tip).
engine::ui::Text* Wrapping(engine::ui::Text* t);
// A button whose face is a plain image of colour `face`, with the engine's usual tints.
engine::ui::Button* Button(const std::string& name, engine::GameObject* parent, engine::Rect r, engine::Color face);
// A button with a centred caption ("Text") in `ink` on a wash, lightening under the pointer and
// greying when pressed; its click action is set by whoever owns it.
engine::ui::Button* TextButton(const std::string& name, engine::GameObject* parent, engine::Rect r,
                               const std::string& caption, int size, engine::Color wash, engine::Color ink,
                               engine::ui::Text** captionOut = nullptr);

// Keeps `image` (a picture filling its parent) over the whole parent on screens of another shape,
// at its own proportions, cut at the sides or the top and bottom rather than stretched.
void CoverParent(engine::ui::Image* image);
// The rice paper over the whole parent ("Background").
engine::ui::Image* PaperBackground(engine::GameObject* parent);
// The rice paper around a hole ("Paper", four strips cut from the one sheet): the parts of the
// screen the hole covers are never drawn twice.
engine::GameObject* PaperAround(engine::GameObject* parent, engine::Rect hole, engine::Vec2 screen = kDesign);
// Keeps the hole of `paper` (a PaperAround) on `hole`'s rectangle, and the sheet over the whole
// parent, wherever the screen's shape puts them.
void HoleFollows(engine::GameObject* paper, engine::GameObject* hole);
// The vermilion seal ("Seal") on `r`.
engine::ui::Image* Seal(engine::GameObject* parent, engine::Rect r);
// A frame of four strips ("Top", "Bottom", "Left", "Right") along the inner edges of `go`, `width`
// thick, following its size; the side strips stop short of the others, so a faded frame has no
// darker corners.
void EdgeFrame(engine::GameObject* go, float width, engine::Color c);
// A thin rule line ("Rule") on `r`.
engine::ui::Image* RuleLine(engine::GameObject* parent, engine::Rect r, engine::Color c);

}  // namespace kit
