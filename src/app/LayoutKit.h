// Small helpers the screen and panel builders lay the interface out with:
// named children at design-pixel positions, anchored rectangles, pictures
// from the game's art (app/art), texts, and buttons bound to handler operations
// by name.
#pragma once

#include <functional>
#include <string>

#include "engine/Localization.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine {
class Scene;
}

namespace app::layout {

// A new, empty child at a local position (design pixels).
engine::GameObject* Child(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 pos = {});
// A child whose rectangle covers its parent's, less the insets.
engine::GameObject* Stretched(engine::Scene& scene, engine::GameObject* parent,
                              const std::string& name, engine::Insets insets = {});
// A child pinned to a point of its parent's rectangle (anchor 0..1, beyond
// for points outside it), offset by pos; its own rectangle has no size.
engine::GameObject* Pinned(engine::Scene& scene, engine::GameObject* parent,
                           const std::string& name, engine::Vec2 anchor, engine::Vec2 pos = {});

// A plain rectangle of one colour.
engine::Image* AddImage(engine::GameObject* o, engine::Vec2 size,
                        engine::Color color = engine::Color::White());
// A named picture of the game's art; frames with nine-slice borders keep them.
engine::Image* AddPicture(engine::GameObject* o, const std::string& picture, engine::Vec2 size,
                          engine::Color tint = engine::Color::White());
engine::Text* AddText(engine::GameObject* o, const std::string& text, int fontSize,
                      engine::Vec2 size, engine::Color color = engine::Color::White());
// A child with a picture and a button bound to one handler (none when the
// handler name is empty: the operation is bound by whoever owns it).
engine::Button* AddButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 pos, engine::Vec2 size, const std::string& picture,
                          const std::string& handler, std::function<void()> fn);
// A bold white label centred on a button, shifted by offset.
engine::Text* AddLabel(engine::Scene& scene, engine::GameObject* button, const std::string& text,
                       int fontSize, engine::Vec2 offset = {});
// A pictogram child "icon" on a button.
engine::Image* AddIcon(engine::Scene& scene, engine::GameObject* button, const std::string& picture,
                       float size, engine::Vec2 offset = {});
// A term of the localization table in the player's language.
inline std::string Tr(const std::string& term) {
  return engine::Localization::Term(term);
}
// A round switch with its pictogram and the "offLine" mark shown while it is
// off; returns the pictogram, whose parent is the switch.
engine::Image* AddSwitch(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                         engine::Vec2 pos, const std::string& picture, const std::string& handler,
                         std::function<void()> fn);
// A panel's frame under parent: its background of that size, which takes the
// presses that land on it (so nothing behind reacts), the header ribbon and
// the "Title" on it. The panel is returned active, for its owner to fill.
engine::GameObject* AddPanelFrame(engine::Scene& scene, engine::GameObject* parent,
                                  const std::string& name, const std::string& title,
                                  engine::Vec2 size);
// A dimmed sheet under a panel that comes without the panel stack's backdrop:
// it covers every screen shape, dims what lies beneath and takes the presses
// around the panel, so the panel stands alone on top. Moves with the panel.
engine::GameObject* AddDimSheet(engine::Scene& scene, engine::GameObject* panel);
// Gives the object's subtree its own drawing layer and order.
void DrawOn(engine::GameObject* o, const std::string& sortingLayer, int order);

// Colours of the interface.
namespace palette {
inline constexpr engine::Color kCream{1.f, 0.97f, 0.9f, 1};
inline constexpr engine::Color kDarkText{0.36f, 0.22f, 0.12f, 1};
inline constexpr engine::Color kShadow{0.1f, 0.05f, 0.2f, 0.45f};
inline constexpr engine::Color kDim{0, 0, 0, 0.55f};
inline constexpr engine::Color kScore{1.f, 0.84f, 0.25f, 1};  // big score numbers
inline constexpr engine::Color kScoreEdge{0.55f, 0.25f, 0.05f, 1};
}  // namespace palette

}  // namespace app::layout
