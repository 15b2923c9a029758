#include "app/SceneBuilder.h"

#include <memory>
#include <string>

#include "app/LifecyclePanelsBuilder.h"
#include "app/Resources.h"
#include "app/UiBuilders.h"
#include "app/art/Art.h"
#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/Pictures.h"
#include "engine/video/VideoPlayer.h"
#include "game/ApplovinManager.h"
#include "game/GameConstants.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameTile.h"
#include "game/GameUI.h"
#include "game/Networks.h"
#include "game/PropType.h"
#include "game/RealPlayerTracker.h"
#include "game/Res.h"
#include "game/SettingsPanel.h"

namespace app {

namespace {

// The pictures are the game's art by name; their pixels are made on first
// draw, so headless runs never make them.
engine::SpritePtr MakeSprite(const std::string& name) {
  return engine::Pictures::Get(name);
}

std::shared_ptr<engine::GameObject> BuildTileTemplate() {
  auto t = std::make_shared<engine::GameObject>("GameTile");
  auto* sr = t->AddComponent<engine::SpriteRenderer>();
  sr->sortingLayerName = "tile";
  sr->size = {game::GameData::TileSize.x, game::GameData::TileSize.y};
  t->AddComponent<engine::BoxCollider2D>(
      engine::Vec2{game::GameData::TileSize.x, game::GameData::TileSize.y});
  t->AddComponent<game::GameTile>();
  return t;
}

void BuildRes(engine::Scene& scene, SceneRefs& refs) {
  auto obj = std::make_shared<engine::GameObject>("Res");
  auto* res = obj->AddComponent<game::Res>();
  for (int k = 0; k < game::kTilePictureCount; ++k)
    res->tileSpArr.push_back(MakeSprite("tile_" + std::to_string(k)));
  for (int b = 0; b < game::PropType::Count; ++b)
    res->boosterSpArr.push_back(MakeSprite("booster_" + std::to_string(b)));
  res->boosterLockSp = MakeSprite("booster_lock");
  res->chestOpenSP = MakeSprite("chest_open");
  res->chestCloseSP = MakeSprite("chest_close");
  for (int s = 0; s < game::kSkinCount; ++s) {
    res->skinIconSpArr.push_back(MakeSprite("skin_icon_" + std::to_string(s)));
    res->skinSpArr.push_back(MakeSprite("skin_" + std::to_string(s)));
    res->skinWideSpArr.push_back(MakeSprite("skin_wide_" + std::to_string(s)));
  }
  res->gameTilePrefabs = BuildTileTemplate();
  refs.res = scene.Adopt(obj);
}

// The ad manager with the ad unit and SDK key from the shipped settings; its
// start hides the loading page and starts the UI root.
void BuildAdManager(engine::Scene& scene, SceneRefs& refs, game::GameData& gd, const UiLayers& ui) {
  refs.adManager = scene.CreateObject("ApplovinManager");
  auto* am = refs.adManager->AddComponent<game::ApplovinManager>();
  am->ApplySettings(ReadResource("settings.json").value_or(""));
  am->loadPage = ui.loadPage;
  engine::Ref<game::GameUI> gui = ui.canvas->RefOf(ui.gui);
  am->initUIs = [gui] {
    if (game::GameUI* g = gui.get()) g->InitUIs();
  };
  gd.applovinManager = am;
}

// The service starter with the attribution tokens from the shipped settings,
// and the one-time real-player report.
void BuildServices(engine::Scene& scene) {
  game::Networks::ApplySettings(ReadResource("settings.json").value_or(""));
  scene.CreateObject("Networks")->AddComponent<game::Networks>();
  scene.CreateObject("RealPlayerTracker")->AddComponent<game::RealPlayerTracker>();
}

}  // namespace

namespace {

// The panels' clips are WebM files of resources/videos, decoded with FFmpeg
// (its module is loaded with the first clip).
engine::VideoPlayer::DecoderFactory OpenClip() {
  return [dir = ResourceDir() +
                "/videos/"](const std::string& clip) -> std::unique_ptr<engine::VideoDecoder> {
    std::string error;
    return engine::OpenVideoFile(dir + clip, error);
  };
}

}  // namespace

SceneRefs BuildScene(engine::Application& app, const Options& options) {
  SceneRefs refs;
  art::AddGamePictures();
  engine::VideoPlayer::SetDecoderFactory(OpenClip());
  // --lang first, then the language the settings panel chose, then the system's.
  engine::Localization::Load(ResourceDir() + "/i18n",
                             options.lang.empty()
                                 ? app.prefs().GetString(game::SettingsPanel::kLanguageKey, "")
                                 : options.lang);
  engine::Scene& scene = app.scene();
  BuildRes(scene, refs);
  // The root is filled in before it enters the scene: its start-up reads the
  // shipped level text.
  auto root = std::make_shared<engine::GameObject>("GameData");
  auto* gd = root->AddComponent<game::GameData>();
  gd->levelDataTextAsset = ReadResource("levels/levels.dat").value_or("");
  refs.root = scene.Adopt(root);
  UiLayers ui = BuildUiRoot(scene, refs);
  BuildStartScreen(scene, ui);
  BuildLevelScreen(scene, ui);
  BuildPlayScreen(scene, ui);
  BuildEditor(scene, ui);
  BuildPanels(scene, ui);
  BuildSkinsPanel(scene, ui);
  BuildOverlays(scene, ui);
  BuildLifecyclePanels(scene, ui);
  BuildSettingsPanel(scene, ui);
  BuildAdManager(scene, refs, *gd, ui);
  BuildServices(scene);
  return refs;
}

void OpenClipsOffTheMainThread() {
  engine::VideoPlayer::SetDecoderFactory(engine::VideoPlayer::OffTheMainThread(OpenClip()));
}

}  // namespace app
