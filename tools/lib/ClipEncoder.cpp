/*
 * Encodes bitmaps one at a time into a VP8 stream inside a WebM file. Create opens the encoder and
 * the file and writes the header; Add converts a picture to YUV at the clip's size and sends it to
 * the encoder; Drain moves the finished packets on to the file; Finish flushes the encoder and
 * writes the trailer. The order is Create, any number of Add, then Finish, after which the encoder
 * takes no more frames. All FFmpeg objects live in State, whose destructor releases them on
 * success and on failure alike.
 */
#include "ClipEncoder.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <cstddef>
#include <cstring>

#include "engine/video/ffmpeg/FfmpegFrames.h"

namespace tools {

struct ClipEncoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* rgb = nullptr;  // the picture in memory that swscale may read past a row's end
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  bool opened = false;

  // Runs after every early return of Create too, so any member may still be null, which the FFmpeg
  // free functions accept. The file must be closed before the format context goes, because its
  // handle is a field of that context.
  ~State() {
    if (scaler) sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&rgb);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) {
      if (opened) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

std::unique_ptr<ClipEncoder> ClipEncoder::Create(const std::string& file, int width, int height,
                                                 int fps, std::string& error) {
  // The encoders' own notes (libvpx's banner among them) are not for the
  // designer: a failure is told in one line of ours.
  av_log_set_level(AV_LOG_QUIET);
  std::unique_ptr<ClipEncoder> e(new ClipEncoder());
  e->s_ = std::make_unique<State>();
  State& s = *e->s_;
  if (avformat_alloc_output_context2(&s.format, nullptr, "webm", file.c_str()) < 0) {
    error = "no WebM writer";
    return nullptr;
  }
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_VP8);
  if (!codec) {
    error = "no VP8 encoder";
    return nullptr;
  }
  s.stream = avformat_new_stream(s.format, nullptr);
  s.codec = avcodec_alloc_context3(codec);
  s.codec->width = width;
  s.codec->height = height;
  // One tick lasts one frame, so a frame's number serves as its timestamp: at 30 fps, frame 45 is
  // shown at 1.5 s.
  s.codec->time_base = AVRational{1, fps};
  s.codec->framerate = AVRational{fps, 1};
  s.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  s.codec->bit_rate = 250000;
  s.codec->gop_size = fps * 2;
  av_opt_set(s.codec->priv_data, "deadline", "good", 0);
  // Containers that keep codec headers outside the packets need this flag, and it has effect only
  // when set before avcodec_open2.
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(s.codec, codec, nullptr) < 0 ||
      avcodec_parameters_from_context(s.stream->codecpar, s.codec) < 0) {
    error = "the VP8 encoder cannot start";
    return nullptr;
  }
  // This is only a request: avformat_write_header may choose another time base for the stream,
  // which is why Drain rescales every packet.
  s.stream->time_base = s.codec->time_base;
  if (avio_open(&s.format->pb, file.c_str(), AVIO_FLAG_WRITE) < 0) {
    error = "cannot be written";
    return nullptr;
  }
  s.opened = true;
  if (avformat_write_header(s.format, nullptr) < 0) {
    error = "the header cannot be written";
    return nullptr;
  }
  s.frame = av_frame_alloc();
  s.frame->format = s.codec->pix_fmt;
  s.frame->width = width;
  s.frame->height = height;
  s.packet = av_packet_alloc();
  if (av_frame_get_buffer(s.frame, 0) < 0) {
    error = "no frame memory";
    return nullptr;
  }
  // Set last, so the destructor does not try to flush and write a trailer for an encoder that
  // Create gave up on.
  e->started_ = true;
  return e;
}

// Finish still finds its State alive here, since members are destroyed after this body. Its error
// is dropped, so a caller who needs the outcome calls Finish first.
ClipEncoder::~ClipEncoder() {
  std::string error;
  // An encoder that never started has nothing to finish.
  if (started_ && !finished_) Finish(error);
}

bool ClipEncoder::Drain(bool flushing) {
  State& s = *s_;
  while (true) {
    const int r = avcodec_receive_packet(s.codec, s.packet);
    // EAGAIN means the encoder wants more input before it gives another packet; end of stream is a
    // success only after the flush.
    if (r == AVERROR(EAGAIN) || (flushing && r == AVERROR_EOF)) return true;
    if (r < 0) return false;
    av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
    s.packet->stream_index = s.stream->index;
    if (av_interleaved_write_frame(s.format, s.packet) < 0) return false;
  }
}

bool ClipEncoder::Add(const engine::Bitmap& picture) {
  State& s = *s_;
  // The encoder may still hold a reference to the previous frame's buffer; making the frame
  // writable gives it a buffer of its own instead of overwriting that one.
  if (picture.empty() || av_frame_make_writable(s.frame) < 0) return false;
  // 0xAARRGGBB words are BGRA bytes on a little-endian machine.
  s.scaler = sws_getCachedContext(s.scaler, picture.width, picture.height, AV_PIX_FMT_BGRA,
                                  s.codec->width, s.codec->height, AV_PIX_FMT_YUV420P, SWS_AREA,
                                  nullptr, nullptr, nullptr);
  if (!s.scaler) return false;
  if (!engine::EnsureBgraFrame(&s.rgb, picture.width, picture.height)) return false;
  // Rows are copied one by one because a frame's row may be longer than width * 4 bytes.
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(s.rgb->data[0] + static_cast<std::ptrdiff_t>(y) * s.rgb->linesize[0],
                &picture.pixels[static_cast<size_t>(y) * picture.width],
                static_cast<size_t>(picture.width) * 4);
  sws_scale(s.scaler, s.rgb->data, s.rgb->linesize, 0, picture.height, s.frame->data,
            s.frame->linesize);
  s.frame->pts = frames_++;
  return avcodec_send_frame(s.codec, s.frame) >= 0 && Drain(false);
}

bool ClipEncoder::Finish(std::string& error) {
  if (finished_) return true;
  // Set before the work, so that the destructor does not repeat a finish that failed.
  finished_ = true;
  if (frames_ == 0) {
    error = "no frame to write";
    return false;
  }
  State& s = *s_;
  // The null frame tells the encoder that no more input comes; the packets it held back must be
  // written before the trailer. The file itself is closed later, by State's destructor.
  if (avcodec_send_frame(s.codec, nullptr) < 0 || !Drain(true) || av_write_trailer(s.format) < 0) {
    error = "the clip could not be completed";
    return false;
  }
  return true;
}

}  // namespace tools
