// Shared by the clip decoder and the tools' clip encoder: FFmpeg's headers,
// and the BGRA picture frame that swscale reads or writes with the padding
// it may run into past a row's end.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace engine {

// Makes *frame a BGRA frame of w x h pixels (again only when its size changed);
// false when there is no memory for it.
inline bool EnsureBgraFrame(AVFrame** frame, int w, int h) {
  if (*frame && (*frame)->width == w && (*frame)->height == h) return true;
  av_frame_free(frame);
  *frame = av_frame_alloc();
  if (!*frame) return false;
  (*frame)->format = AV_PIX_FMT_BGRA;
  (*frame)->width = w;
  (*frame)->height = h;
  return av_frame_get_buffer(*frame, 0) >= 0;
}

}  // namespace engine
