#include "engine/video/VideoPlayer.h"

#include "engine/Application.h"

namespace engine {

namespace {
VideoPlayer::DecoderFactory& Factory() {
  static VideoPlayer::DecoderFactory factory;
  return factory;
}
}  // namespace

void VideoPlayer::SetDecoderFactory(DecoderFactory factory) {
  Factory() = std::move(factory);
}

void VideoPlayer::Prepare() {
  isPreparing_ = true;
  // A clip prepared again starts from its beginning.
  decoder_.reset();
  if (Factory()) decoder_ = Factory()(clip);
  if (decoder_) isPreparing_ = false;
}

void VideoPlayer::Play() {
  if (!decoder_) return;
  isPlaying_ = true;
  ShowNextFrame();
}

void VideoPlayer::Stop() {
  isPlaying_ = false;
  // Without its decoder the clip must be prepared again before Play has an effect.
  decoder_.reset();
}

void VideoPlayer::ShowNextFrame() {
  SpritePtr frame = decoder_ ? decoder_->NextFrame() : nullptr;
  if (!frame) {
    // The end of the clip: the last frame stays on show.
    isPlaying_ = false;
    decoder_.reset();
    return;
  }
  texture_ = std::move(frame);
  // Added, not assigned, so lateness carries over: 0.01 s late with 0.04 s frames leaves 0.03 s.
  frameLeft_ += decoder_->frameSeconds();
}

void VideoPlayer::Update() {
  if (isPreparing_ && Factory()) {
    decoder_ = Factory()(clip);
    if (decoder_) isPreparing_ = false;
  }
  if (isPreparing_ || isPlaying_) App().KeepAwake();  // the next picture is due in time
  if (!isPlaying_) return;
  frameLeft_ -= App().time().deltaTime();
  while (isPlaying_ && frameLeft_ <= 0) ShowNextFrame();
}

}  // namespace engine
