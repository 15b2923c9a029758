/*
 * Keeps a clip looping while its component is enabled: OnEnable enters Run, which prepares the
 * player, StartPlaying shows its output, and WatchPlayback calls Run again at the end. The waits
 * for a prepared player and for the clip's end share the one `routine` handle, so OnDisable can
 * stop the loop at either stage. Subclasses fill in the player's settings before Prepare is
 * called.
 */
#include "game/GuideVideoPlayer.h"

#include "engine/Application.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoPlayer.h"

namespace game {

void VideoPanelPlayer::OnEnable() {
  isClose = false;
  Run();
}

void VideoPanelPlayer::OnDisable() {
  isClose = true;
  engine::App().scheduler().Stop(routine);
}

void VideoPanelPlayer::Run() {
  if (!enabled) return;
  if (loadingObj) loadingObj->SetActive(true);
  if (image) image->gameObject().SetActive(false);
  const bool created = videoPlayer == nullptr;
  if (created) videoPlayer = gameObject().AddComponent<engine::VideoPlayer>();
  SetUpPlayer(created);
  videoPlayer->Prepare();
  // Checked at once, then once per frame.
  if (videoPlayer->isPrepared()) {
    StartPlaying();
    return;
  }
  routine = engine::App().scheduler().WaitUntil(
      weak_from_this(), [this] { return videoPlayer->isPrepared(); }, [this] { StartPlaying(); });
}

void VideoPanelPlayer::StartPlaying() {
  if (loadingObj) loadingObj->SetActive(false);
  if (image) {
    image->gameObject().SetActive(true);
    image->texture = videoPlayer->texture();
  }
  videoPlayer->Play();
  if (image) image->texture = videoPlayer->texture();
  WatchPlayback();
}

void VideoPanelPlayer::WatchPlayback() {
  routine = engine::App().scheduler().WaitUntil(
      weak_from_this(),
      [this] {
        // The surface follows the player's output while it plays.
        if (image) image->texture = videoPlayer->texture();
        // Ends the wait when playback stops or the component is disabled; only the first leads to
        // another run.
        return !(videoPlayer->isPlaying() && enabled);
      },
      [this] {
        // The clip ended on a shown component: round again.
        if (!videoPlayer->isPlaying() && enabled) Run();
      });
}

void GuideVideoPlayer::SetUpPlayer(bool created) {
  if (!created) return;
  videoPlayer->audioOutputMode = engine::VideoPlayer::AudioOutput::None;
  videoPlayer->source = engine::VideoPlayer::Source::Clip;
  videoPlayer->clip = videoToPlay;
}

// Setting the clip on each run lets a changed videoToPlay take effect at the next round.
void PromoteVideoPlayer::SetUpPlayer(bool created) {
  if (created) videoPlayer->source = engine::VideoPlayer::Source::Clip;
  videoPlayer->clip = videoToPlay;
}

}  // namespace game
