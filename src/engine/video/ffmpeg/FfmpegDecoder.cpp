/*
 * Decodes one video file with FFmpeg and hands out its pictures one at a time. Open sets up the
 * demuxer and codec in State; NextBitmap then feeds packets until the codec yields a frame,
 * converts it through swscale and copies it out, and NextFrame wraps the result as a sprite.
 * Reading only moves forward, so replaying a clip takes a new decoder.
 */
#include "engine/video/ffmpeg/FfmpegDecoder.h"

#include <cstddef>
#include <cstring>

#include "engine/video/ffmpeg/FfmpegFrames.h"

namespace engine {

struct FfmpegDecoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* rgb = nullptr;  // swscale's output, with the padding it may write into
  int stream = -1;
  bool flushed = false;

  // Open can return at any step, so members may still be null here; the free functions called
  // without a check accept that.
  ~State() {
    if (scaler) sws_freeContext(scaler);
    av_frame_free(&rgb);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format) avformat_close_input(&format);
  }
};

std::unique_ptr<FfmpegDecoder> FfmpegDecoder::Open(const std::string& file, std::string& error) {
  std::unique_ptr<FfmpegDecoder> d(new FfmpegDecoder());
  d->s_ = std::make_unique<State>();
  State& s = *d->s_;
  if (avformat_open_input(&s.format, file.c_str(), nullptr, nullptr) < 0) {
    error = file + ": cannot be opened as a video";
    return nullptr;
  }
  if (avformat_find_stream_info(s.format, nullptr) < 0) {
    error = file + ": no stream information";
    return nullptr;
  }
  const AVCodec* codec = nullptr;
  s.stream = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (s.stream < 0 || !codec) {
    error = file + ": no video stream that can be decoded";
    return nullptr;
  }
  s.codec = avcodec_alloc_context3(codec);
  if (!s.codec ||
      avcodec_parameters_to_context(s.codec, s.format->streams[s.stream]->codecpar) < 0 ||
      avcodec_open2(s.codec, codec, nullptr) < 0) {
    error = file + ": the video decoder cannot start";
    return nullptr;
  }
  s.packet = av_packet_alloc();
  s.frame = av_frame_alloc();
  const AVRational rate = s.format->streams[s.stream]->avg_frame_rate;
  // An unknown rate has a zero in it and leaves frameSeconds_ as it was. 30000/1001 inverts to
  // 1001/30000, about 0.033 s.
  if (rate.num > 0 && rate.den > 0) d->frameSeconds_ = av_q2d(av_inv_q(rate));
  return d;
}

FfmpegDecoder::~FfmpegDecoder() = default;

int FfmpegDecoder::width() const {
  return s_->codec->width;
}
int FfmpegDecoder::height() const {
  return s_->codec->height;
}

Bitmap FfmpegDecoder::NextBitmap() {
  State& s = *s_;
  while (true) {
    const int got = avcodec_receive_frame(s.codec, s.frame);
    if (got == 0) break;
    // EAGAIN means the codec wants more input before it can give a frame.
    if (got != AVERROR(EAGAIN)) return {};  // the end, or a damaged stream
    // Feed the next packet of the video stream (or flush at the end of the file).
    bool fed = false;
    while (!fed) {
      if (av_read_frame(s.format, s.packet) < 0) {
        if (s.flushed) return {};
        // A null packet starts draining: the codec gives out the frames it still holds, then
        // reports the end to the receive call above.
        avcodec_send_packet(s.codec, nullptr);
        s.flushed = true;
        fed = true;
        continue;
      }
      if (s.packet->stream_index == s.stream) {
        // Packets of other streams, or ones the codec refuses, leave fed false, so the next one is
        // read.
        fed = avcodec_send_packet(s.codec, s.packet) >= 0;
      }
      av_packet_unref(s.packet);
    }
  }
  const int w = s.frame->width, h = s.frame->height;
  // The context is reused until a frame's size or format changes.
  s.scaler = sws_getCachedContext(s.scaler, w, h, static_cast<AVPixelFormat>(s.frame->format), w, h,
                                  AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.scaler) return {};
  if (!EnsureBgraFrame(&s.rgb, w, h)) return {};
  sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, h, s.rgb->data, s.rgb->linesize);
  av_frame_unref(s.frame);
  // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine.
  Bitmap out(w, h);
  // Copied row by row, since linesize may exceed w * 4 with padding.
  for (int y = 0; y < h; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * w],
                s.rgb->data[0] + static_cast<std::ptrdiff_t>(y) * s.rgb->linesize[0],
                static_cast<size_t>(w) * 4);
  return out;
}

SpritePtr FfmpegDecoder::NextFrame() {
  Bitmap b = NextBitmap();
  if (b.empty()) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "video#" + std::to_string(frameNumber_++);
  sprite->width = b.width;
  sprite->height = b.height;
  auto pixels = std::make_shared<Bitmap>(std::move(b));
  // Copies of the generator share one bitmap; each call returns its own copy of the pixels.
  sprite->generator = [pixels] { return *pixels; };
  return sprite;
}

}  // namespace engine

extern "C" engine::VideoDecoder* stackmatch_video_open(const std::string& file,
                                                       std::string& error) {
  // Ownership passes to the caller; null means failure, with the reason in error.
  return engine::FfmpegDecoder::Open(file, error).release();
}
