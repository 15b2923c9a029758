// Small helpers the screen and panel builders lay the interface out with:
// named children at design-pixel positions, pictures, texts and buttons
// bound to handler operations by name.
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"

namespace engine {
class Scene;
}

namespace app::layout {

// A new, empty child at a local position (design pixels).
engine::GameObject* Child(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 pos = {});
engine::Image* AddImage(engine::GameObject* o, engine::Vec2 size,
                        engine::Color color = engine::Color::White());
engine::Text* AddText(engine::GameObject* o, const std::string& text, int fontSize,
                      engine::Vec2 size, engine::Color color = engine::Color::White());
// A child with a picture and a button bound to one handler (none when the
// handler name is empty: the operation is bound by whoever owns it).
engine::Button* AddButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 pos, engine::Vec2 size, engine::Color color,
                          const std::string& handler, std::function<void()> fn);
// Gives the object's subtree its own drawing layer and order.
void DrawOn(engine::GameObject* o, const std::string& sortingLayer, int order);
// A label centred on a button.
engine::Text* AddLabel(engine::Scene& scene, engine::GameObject* button, const std::string& text,
                       int fontSize);

// Colours of the interface.
namespace palette {
inline constexpr engine::Color kGreen{0.36f, 0.75f, 0.29f, 1};
inline constexpr engine::Color kBlue{0.25f, 0.55f, 0.92f, 1};
inline constexpr engine::Color kOrange{0.98f, 0.6f, 0.18f, 1};
inline constexpr engine::Color kRed{0.9f, 0.3f, 0.3f, 1};
inline constexpr engine::Color kPurple{0.6f, 0.4f, 0.85f, 1};
inline constexpr engine::Color kCream{1.f, 0.96f, 0.88f, 1};
inline constexpr engine::Color kBrown{0.45f, 0.3f, 0.2f, 1};
inline constexpr engine::Color kTray{0.93f, 0.82f, 0.64f, 1};
inline constexpr engine::Color kDarkText{0.3f, 0.22f, 0.16f, 1};
}  // namespace palette

}  // namespace app::layout
