/*
 * Builds the small world that tests play in and steps it at a fixed rate. The constructor adds the
 * picture registry with the tile template first, then the root, then the play controller with its
 * two containers. AddTile later clones that template into the tile container and enters the clone
 * in the controller's map. The application holds the scene, and root_ and play_ are plain pointers
 * into it, so they are good only while app_ lives.
 */
#include "support/TestWorld.h"

#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "game/Helper.h"
#include "game/Res.h"

namespace testing_support {

TestWorld::TestWorld() : app_(std::make_unique<engine::Application>()) {
  engine::Scene& scene = app_->scene();
  auto* resObj = scene.CreateObject("Res");
  auto* res = resObj->AddComponent<game::Res>();
  // Blank sprites named tile_0 to tile_21, where the number in the name is also the index in
  // tileSpArr.
  for (int k = 0; k < 22; ++k) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = "tile_" + std::to_string(k);
    res->tileSpArr.push_back(s);
  }
  // Made directly and not through the scene, so the template is no board tile itself; the
  // registry's pointer keeps it alive for cloning.
  auto tmpl = std::make_shared<engine::GameObject>("GameTile");
  tmpl->AddComponent<engine::SpriteRenderer>()->sortingLayerName = "tile";
  tmpl->AddComponent<engine::BoxCollider2D>(engine::Vec2{125, 130});
  tmpl->AddComponent<game::GameTile>();
  res->gameTilePrefabs = tmpl;

  root_ = scene.CreateObject("GameData")->AddComponent<game::GameData>();
  root_->isApplySafeArea = true;  // no safe-area fitter here: the layout counts as fitted
  auto* gpObj = scene.CreateObject("GamePlay");
  play_ = gpObj->AddComponent<game::GamePlay>();
  play_->tileContainer = scene.CreateObject("tileContainer", gpObj);
  play_->tileCollect = scene.CreateObject("tileCollect", gpObj);
}

TestWorld::~TestWorld() = default;

void TestWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) app_->Step(kStep);
}

void TestWorld::Seconds(double s) {
  app_->RunFor(s, kStep);
}

void TestWorld::SetLevels(std::map<int, std::vector<std::string>> layouts,
                          std::map<int, int> additional) {
  auto ld = std::make_shared<game::LevelData>();
  ld->tileData = std::move(layouts);
  ld->tileDataAdditional = std::move(additional);
  // Replaces the level data as a whole: levels from an earlier call are gone.
  root_->levelData = ld;
}

game::GameTile* TestWorld::AddTile(int layer, int column, int row, int pileCnt, int type) {
  auto* obj =
      app_->scene().Instantiate(*game::Res::instance->gameTilePrefabs, play_->tileContainer);
  auto* tile = obj->GetComponent<game::GameTile>();
  tile->Type(type);
  tile->column = column;
  tile->row = row;
  tile->layer = layer;
  tile->PileCnt(pileCnt);
  // Placing gets nothing but the tile, so its column, row, layer and pile count are set before
  // this call.
  game::GamePlay::PlaceOnBoard(*tile);
  // A second tile at the same layer, column and row takes over the map entry of the first.
  play_->gameTileDic[game::Helper::GetTileKey(layer, column, row)] = obj->RefOf(tile);
  return tile;
}

std::vector<std::string> TestWorld::Events() const {
  // Starts from zero on each call, so repeated calls return the whole list again and not just what
  // is new.
  uint64_t seen = 0;
  return app_->eventJournal().NamesSince(seen);
}

}  // namespace testing_support
