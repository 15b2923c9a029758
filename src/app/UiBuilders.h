// The interface as a level designer lays it out, one builder per screen:
// the UI root with its layers, the start screen, the level select screen's
// frame, the play screen, the panels and the overlays (loading page,
// loading indicator, pointer hand). All positions are design pixels of the
// 1080 x 1920 canvas, origin at its centre.
#pragma once

#include <string>

#include "app/SceneBuilder.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/play/PlayLinks.h"

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace game {
class GameData;
class GamePlay;
class GameUI;
}  // namespace game

namespace app {

// Drawing layers: the screens draw on "Default" under the board's tiles
// ("tile") and the frame's tiles ("UI"); floating scores, panels and the
// tutorial draw above them.
struct DrawOrder {
  // On "UI": the frame's tiles draw at 10 to 70, floating scores above them,
  // the panels above those, and a booster button lifted over a panel at 130.
  static constexpr int kScoreUnits = 90;
  static constexpr int kPanels = 100;
  static constexpr int kTutorialMask = -100;  // on "tutorial", under what it lights up
  static constexpr int kTutorialHand = 1000;  // on "tutorial"
  static constexpr int kOverlay = 2000;       // on "tutorial"
};

// The layers of the UI root, bottom to top.
struct UiLayers {
  engine::GameObject* canvas = nullptr;      // carries GameUI
  engine::GameObject* background = nullptr;  // the skin, over the whole screen
  engine::GameObject* safeArea =
      nullptr;                          // carries SafeArea; everything below keeps clear of notches
  engine::GameObject* edges = nullptr;  // the four edge points
  engine::GameObject* panels = nullptr;    // the panels and the dark backdrop
  engine::GameObject* overlay = nullptr;   // the loading page and the hand, above everything
  engine::GameObject* loadPage = nullptr;  // hidden by the ad manager when it starts
  game::GamePlay* gamePlay = nullptr;
  game::GameUI* gui = nullptr;
  engine::Ref<game::GameData> root;  // the game root, the attempt under way on it

  // The root and the play controller, as the parts of the interface are wired to them.
  game::PlayLinks Links() const;
};

// The design canvas and the places of the screens' parts.
struct UiLayout {
  static constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;
  static constexpr float kTop = kCanvasHeight / 2, kBottom = -kCanvasHeight / 2;
  static constexpr float kEdgeMargin = 60;  // edge points lie this far past one screen away
  static constexpr float kPanelWidth = 920, kPanelHeight = 1180;
  // Sheets that cover every screen, however wide or tall: backdrops and masks.
  static constexpr float kCoverSize = kCanvasHeight * 20;
};

// Where a panel message's pictogram and wrapped text sit in the panel's content.
struct MessagePlace {
  float iconY, iconSize, textY;
  engine::Vec2 textSize;  // room for three lines in every language
  int fontSize = 46;
};
// In a full panel's upper half, above its buttons.
inline constexpr MessagePlace kUpperMessage{240, 180, 50, {740, 190}, 42};
// Centred in a small panel (rating, share).
inline constexpr MessagePlace kCentredMessage{120, 170, -80, {720, 180}};

// The empty "Content" of a panel shell, or nullptr when the scene has no such panel.
engine::GameObject* ContentOf(engine::GameObject* panel);
// A big pictogram above a short message; returns the message.
engine::Text* Message(engine::Scene& scene, engine::GameObject* content, const std::string& picture,
                      const std::string& text, const MessagePlace& place);

// The play controller, the sound player and the UI root with its layers.
UiLayers BuildUiRoot(engine::Scene& scene, SceneRefs& refs);
void BuildStartScreen(engine::Scene& scene, UiLayers& ui);
void BuildLevelScreen(engine::Scene& scene, UiLayers& ui);
void BuildPlayScreen(engine::Scene& scene, UiLayers& ui);
// The level editor's controls on the play screen (levelEditUI, hidden until
// edit mode), and in the editor build the control that enters edit mode.
void BuildEditor(engine::Scene& scene, UiLayers& ui);
void BuildPanels(engine::Scene& scene, UiLayers& ui);
// The skins panel, bound to the start screen's skin button.
void BuildSkinsPanel(engine::Scene& scene, UiLayers& ui);
// The settings panel and the buttons that open it (after the pause panel's content).
void BuildSettingsPanel(engine::Scene& scene, UiLayers& ui);
void BuildOverlays(engine::Scene& scene, UiLayers& ui);

}  // namespace app
