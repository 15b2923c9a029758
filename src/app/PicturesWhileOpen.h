// Large pictures that only one panel shows, or that a press on it can bring
// up, are kept only while they are needed. The panel carries a
// PicturesWhileOpen: while it is open the pictures it may show next are made
// on a thread of their own, so that showing one costs no frame, and when it
// closes it lets go of those it no longer needs (they are made again, the
// same, when next shown). The making starts once the panel's first frames,
// which prepare what it shows, are drawn, so as not to take the cores from them.
//
// The skins' backgrounds are the largest pictures and one shows at a time:
// the skins panel and the new-skin panel make the backgrounds a press on them
// can show, and let go of every background but the one on show. The
// how-to-play panel makes its later pages' pictures when it opens (it always
// opens on the first, which is made ahead with every other picture).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/render/Pictures.h"

namespace app {

class PicturesWhileOpen : public engine::ComponentOf<PicturesWhileOpen> {
 public:
  // The pictures to make while the panel is open.
  std::function<std::vector<std::string>()> ahead;
  // The pictures to let go of when it closes.
  std::function<std::vector<engine::SpritePtr>()> letGo;

  // Frames the panel is shown before the making starts.
  static constexpr int kSettleFrames = 12;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  int shownFrames_ = 0;
  std::shared_ptr<engine::Pictures::Maker> maker_;
};

// The skins that are unlocked now (every skin in the editor's build).
std::vector<int> UnlockedSkins();
// Sets up a skins panel's: the backgrounds of the skins `choosable` names
// (for a window of this shape) while open, every background but the one on
// show let go of when closed.
void KeepSkinBackgrounds(PicturesWhileOpen& p, std::function<std::vector<int>()> choosable);

}  // namespace app
