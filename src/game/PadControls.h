// What a game controller's buttons do: each stands for the keys of keyboard
// play (KeyboardPlay), so the controller works wherever the keyboard does.
// The d-pad and left stick move the highlight and the focus ring as the
// arrows do, A picks or presses (Enter), B goes back (Esc), Start pauses
// (Esc during play), Back walks the buttons (Tab), X, Y and the right
// shoulder use undo, hint and shuffle, and the shoulders page the level map.
#pragma once

#include <string>

namespace engine {
class Input;
}

namespace game {

void BindPadControls(engine::Input& input);

// The label of a control for the device the player used last: the key
// ("Enter", "U", ...) or the controller's button ("(A)", "(X)", ...). `control`
// is one of "pick", "back", "undo", "hint", "shuffle", "move", "next" (the
// how-to-play page); empty while
// the player uses the pointer, which needs no label.
std::string ControlGlyph(const engine::Input& input, const std::string& control);

}  // namespace game
