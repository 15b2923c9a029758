// The picture factory: every picture of the game by name, made once.
// Pictograms are Noto Color Emoji glyphs; tile bodies, the collect tray,
// buttons, panels, the star bar, badges and the skins' backgrounds are drawn
// here. Pixels are made on first use, so a headless run pays nothing.
//
// Names (design sizes in units):
//   tile_0 .. tile_21         board tiles 125 x 130 (tile_0: the editor's blank)
//   pictogram_0 .. _21        the tile kinds' pictograms alone, 128 x 128
//   collect_frame             the tray of seven slots, 920 x 170; slot i is
//                             centred at x = (i - 3) * 125 from its centre
//   button_{green,blue,orange,red,purple,yellow}     nine-slice, 200 x 130
//   button_round_{green,blue,orange,red,purple,yellow,white}  150 x 150
//   panel, panel_header, panel_inner, topbar, card   nine-slice frames (draw
//                             them Sliced: they are made small and stretched)
//   starbar_bg, starbar_fill  nine-slice star bar parts
//   white, round_rect, circle plain white shapes to tint (backdrops, fills)
//   badge, badge_green, off_line, glow, rays, loading_ring
//   level_cell, level_cell_locked, level_cell_current, select_frame
//   skin_0 .. skin_11         backgrounds 1080 x 1920; skin_icon_N 200 x 200
//   booster_0 .. booster_2    undo, hint, shuffle; booster_lock
//   chest_open, chest_close, star, star_empty, lock, hand, sound, music,
//   pause, help, skins, home, restart, play, close, settings, trophy, gift,
//   video, heart, share, rate, crown, check, back, next, map, coin, fire,
//   sparkles, party, sad, hourglass, gem, bulb, plus, pencil, save, trash,
//   info, alert, sun, moon, icon_undo, icon_hint, icon_shuffle   pictograms 128 x 128
//   emoji_<hex>               any Noto Color Emoji code point, 128 x 128
#pragma once

#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class Pictures {
 public:
  // The picture of that name. An unknown name gives a visible placeholder
  // (and a message once), never nullptr.
  static SpritePtr Get(const std::string& name);
  static bool Has(const std::string& name);
  // Every fixed name (emoji_<hex> excluded).
  static std::vector<std::string> Names();
  // Number of tile kinds (pictures tile_0 .. tile_N-1).
  static constexpr int kTileKinds = 22;
  static constexpr int kSkins = 12;
  // The emoji code point of a tile kind's pictogram (0 for the blank kind).
  static char32_t TileEmoji(int kind);
};

}  // namespace engine
