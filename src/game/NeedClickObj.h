// The tutorial's must-tap marker: an object carrying it is one the running
// tutorial asks the player to tap. No data, no behaviour; never removed.
#pragma once

#include "engine/Object.h"

namespace game {

class NeedClickObj : public engine::ComponentOf<NeedClickObj> {};

}  // namespace game
