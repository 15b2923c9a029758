// The looping video clips of the panels: while shown, a clip is prepared
// under a loading indicator, then played on the `image` surface and started
// again at its end. GuideVideoPlayer plays its clip muted and sets it once;
// PromoteVideoPlayer keeps the clip's sound and sets the clip on every run.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Scheduler.h"

namespace engine {
class RawImage;
class VideoPlayer;
}  // namespace engine

namespace game {

class VideoPanelPlayer : public engine::Component {
 public:
  VideoPanelPlayer() = default;
  // A copy makes a player of its own when it first plays.
  VideoPanelPlayer(const VideoPanelPlayer& o)
      : Component(o), image(o.image), loadingObj(o.loadingObj), videoToPlay(o.videoToPlay) {}
  engine::RawImage* image = nullptr;           // where the frames show
  engine::GameObject* loadingObj = nullptr;    // shown while the clip is prepared
  std::string videoToPlay;                     // the clip
  engine::VideoPlayer* videoPlayer = nullptr;  // made on this object on the first run
  bool isClose = false;                        // hidden since it was last shown

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Steps 3 and 4 of a run: what differs between the two players.
  virtual void SetUpPlayer(bool created) = 0;

 private:
  void Run();
  void StartPlaying();
  void WatchPlayback();
  engine::RoutineHandle routine;
};

class GuideVideoPlayer : public engine::ComponentOf<GuideVideoPlayer, VideoPanelPlayer> {
 protected:
  void SetUpPlayer(bool created) override;
};

class PromoteVideoPlayer : public engine::ComponentOf<PromoteVideoPlayer, VideoPanelPlayer> {
 protected:
  void SetUpPlayer(bool created) override;
};

}  // namespace game
