// Every test sees the game's pictures by name, as the game does once its
// scene is built: engine tests draw tiles and buttons as ordinary sprites.
#include "app/art/Art.h"

namespace {

[[maybe_unused]] const bool kGamePicturesAdded = (app::art::AddGamePictures(), true);

}  // namespace
