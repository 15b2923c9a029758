// The skins' backgrounds are the largest pictures and one shows at a time, so
// only the one on show is kept. A panel that can change it (the skins panel,
// the new-skin panel) carries a SkinBackgroundsAhead: while the panel is open
// the backgrounds a press on it can show are made on a thread of their own,
// so the press shows its skin in that frame; when it closes, every
// background but the one on show is let go of.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/render/Pictures.h"

namespace app {

class SkinBackgroundsAhead : public engine::ComponentOf<SkinBackgroundsAhead> {
 public:
  // The skin indices a press on the panel can show.
  std::function<std::vector<int>()> choosable;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<engine::Pictures::Maker> maker_;
};

// The skins that are unlocked now (every skin in the editor's build).
std::vector<int> UnlockedSkins();

}  // namespace app
