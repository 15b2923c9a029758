// Counts and sizes that the board, the deal, the scene and the game's art all
// rely on; each is written here once.
#pragma once

namespace game {

// Play uses tile kinds 1 to kTileKinds; kind 0 is the level editor's blank
// tile. The dealt kind count is capped at kTileKinds.
inline constexpr int kTileKinds = 21;
// One tile picture per kind, the editor's blank included.
inline constexpr int kTilePictureCount = kTileKinds + 1;

// Background skins the player can unlock (pictures skin_0 .. skin_11).
inline constexpr int kSkinCount = 12;

// The collect frame's picture in board units: its slots are one tile width
// (GameData::TileSize.x) apart, centred on the picture.
inline constexpr float kCollectFrameWidth = 920, kCollectFrameHeight = 170;

}  // namespace game
