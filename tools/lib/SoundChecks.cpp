/*
 * Measures a clip and collects one message per broken rule, so a single call can report several
 * problems. An empty clip returns at once, since the measurements after it need at least one
 * frame. Length, loudness and peak are judged for both kinds of sound, the loop joint for music
 * and the edges for effects.
 */
#include "SoundChecks.h"

#include <cmath>
#include <cstdio>

namespace tools {

namespace {
std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
}  // namespace

std::vector<std::string> SoundProblems(const std::string& name, const Clip& clip, bool isMusic) {
  std::vector<std::string> p;
  const double seconds = clip.seconds();
  if (clip.frames() == 0) return {name + ": empty"};
  if (isMusic && (seconds < kMinMusicSeconds || seconds > kMaxMusicSeconds))
    p.push_back(name + ": lasts " + Fixed(seconds) + " s, not 60 to 120 s");
  if (!isMusic && seconds >= kMaxEffectSeconds)
    p.push_back(name + ": lasts " + Fixed(seconds) + " s, not under 2 s");
  const double loudest = LoudestWindowDb(clip, 0.1);
  if (!(loudest >= kMinLoudestDb))
    p.push_back(name + ": nearly silent (loudest " + Fixed(loudest) + " dBFS)");
  const double peak = PeakDb(clip);
  if (peak > kMaxPeakDb || ClippedSamples(clip) > 0)
    p.push_back(name + ": peaks at " + Fixed(peak) + " dBFS, too near full scale");
  if (isMusic) {
    const double ratio = LoopJoinRatio(clip);
    if (ratio > kMaxLoopJoinRatio)
      p.push_back(name + ": the loop's end jumps to its start (" + Fixed(ratio) +
                  " times the usual step)");
    const double step = std::fabs(HeadDb(clip, 0.5) - TailDb(clip, 0.5));
    // The negated test also catches NaN, which arises when both halves are pure silence and one
    // minus infinity is subtracted from the other.
    if (!(step <= kMaxLoopLevelStepDb))
      p.push_back(name + ": the loop's last and first half second differ by " + Fixed(step) +
                  " dB");
  } else {
    // A click at either edge: the first or the last frame already loud.
    const double edge = std::pow(10.0, kMaxEdgeDb / 20.0);
    // Index of the last frame's first sample: 1000 stereo samples give 998. The edge limit of -40
    // dB corresponds to an amplitude of 0.01.
    const size_t last = clip.samples.size() - clip.channels;
    for (size_t c = 0; c < static_cast<size_t>(clip.channels); ++c)
      if (std::fabs(clip.samples[c]) > edge || std::fabs(clip.samples[last + c]) > edge) {
        p.push_back(name + ": starts or ends with a click");
        break;
      }
  }
  return p;
}

}  // namespace tools
