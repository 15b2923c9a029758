// The game's pictures, added to the engine's named pictures by AddGamePictures()
// (the scene builder calls it; calling it again changes nothing). Pictograms are
// Noto Color Emoji glyphs; everything else is drawn with the engine's Painter.
//
// Names (design sizes in units), by the file that draws them:
//   Tiles.cpp
//     tile_0 .. tile_21         board tiles 125 x 130 (tile_0: the editor's blank)
//     pictogram_0 .. _21        the tile kinds' pictograms alone, 128 x 128
//   Panels.cpp
//     collect_frame             the tray of seven slots, 920 x 170; slot i is
//                               centred at x = (i - 3) * 125 from its centre
//     frame_warning             a red glow along the tray's edge, 920 x 170 (and
//                               its spill around them)
//     panel, panel_header, panel_inner, topbar, card   nine-slice frames (draw
//                               them Sliced: they are made small and stretched)
//     starbar_bg, starbar_fill  nine-slice star bar parts
//   ButtonsAndBadges.cpp
//     button_{green,blue,orange,red,purple,yellow,white}        nine-slice, 200 x 130
//     button_round_{green,blue,orange,red,purple,yellow,white}  150 x 150
//     level_cell, level_cell_locked, level_cell_current         nine-slice, 160 x 160
//     badge, badge_green, badge_pill (120 x 64, for a word), off_line, select_frame,
//     key_focus (the keyboard's ring)
//     booster_0 .. booster_2    undo, hint, shuffle; booster_lock
//     chest_open, chest_close, star, star_empty, lock, hand, sound, music,
//     pause, help, skins, home, restart, play, close, settings, trophy, gift,
//     video, heart, share, rate, crown, check, back, next, map, coin, fire,
//     sparkles, party, sad, hourglass, gem, bulb, plus, pencil, save, trash,
//     info, alert, sun, moon, icon_undo, icon_hint, icon_shuffle   pictograms 128 x 128
//   Skins.cpp
//     skin_0 .. skin_11         backgrounds 1080 x 1920; skin_wide_N the same drawn
//                               3414 x 1920 for landscape; skin_icon_N 200 x 200
//   Backgrounds.cpp
//     white, round_rect, circle plain white shapes to tint (backdrops, fills)
//     glow, rays, loading_ring
//     edit_cell                 the level editor's grid cell, 125 x 130
//   Rewards.cpp
//     badge_new                 the new-record ribbon, 190 x 96
//     chest_charge              the glow of a charged chest, 330 x 330
//     level_cell_lock           a locked level cell with its padlock, 160 x 160
//   HowToPlay.cpp
//     howto_0 .. howto_3        the how-to-play pages' pictures, 500 x 440: a tap
//                               into the tray, a triple clearing, a full tray, the boosters
// The engine itself serves emoji_<hex> (any code point, 128 x 128).
#pragma once

#include <string>
#include <vector>

#include "engine/render/Bitmap.h"

namespace app::art {

void AddGamePictures();

// The pictures a window run makes ahead, after its first frame (see
// engine::Pictures::MakeAhead): all of them but the skins' backgrounds, of
// which one shows at a time, and the how-to-play pages after the first (the
// panels that show them make them while open: app/PicturesWhileOpen.h).
std::vector<std::string> PicturesToMakeAhead();
// Whether the picture is a skin's background (skin_N, skin_wide_N).
bool IsSkinBackground(const std::string& name);
// The how-to-play pages' pictures after the first (howto_1 ...).
std::vector<std::string> LaterHowToPages();

// The picture the desktop window shows as its icon.
inline constexpr const char* kWindowIcon = "tile_1";
// The same tile as the desktop's application icon, size x size pixels (the
// installed hicolor icons; stackmatch-tool icon writes it).
engine::Bitmap DesktopIcon(int size);

}  // namespace app::art
