/*
 * Measures clips against the limits in the header and returns one readable sentence for each
 * broken rule. SoundProblems judges one clip: shared checks on level, peak and offset come first,
 * then a branch for music (loudness, brightness, loop join) or for effects (small speaker, edges).
 * MixProblems judges the clips together, adding their peaks as linear amplitudes. Neither changes
 * the clips it is given.
 */
#include "SoundChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/MixLevels.h"

namespace tools {

namespace {

std::string Fixed(double v, int decimals = 2) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Minus infinity, the level of a silent clip, comes back as 0, so silence adds nothing to a sum.
double FromDb(double db) {
  return std::pow(10.0, db / 20.0);
}

}  // namespace

std::vector<std::string> SoundProblems(const std::string& name, const Clip& clip, bool isMusic) {
  std::vector<std::string> p;
  const double seconds = clip.seconds();
  // Must come first: the edge check further down steps back one frame from the end of the samples.
  if (clip.frames() == 0) return {name + ": empty"};
  if (isMusic && (seconds < kMinMusicSeconds || seconds > kMaxMusicSeconds))
    p.push_back(name + ": lasts " + Fixed(seconds) + " s, not 60 to 120 s");
  if (!isMusic && seconds >= kMaxEffectSeconds)
    p.push_back(name + ": lasts " + Fixed(seconds) + " s, not under 2 s");
  const double loudest = LoudestWindowDb(clip, 0.1);
  // Written as a negated comparison so that a level that is not a number is reported too.
  if (!(loudest >= kMinLoudestDb))
    p.push_back(name + ": nearly silent (loudest " + Fixed(loudest) + " dBFS)");
  const double ceiling = isMusic ? kMaxMusicPeakDb : kMaxEffectPeakDb;
  const double peak = TruePeakDb(clip);
  if (peak > ceiling || ClippedSamples(clip) > 0)
    p.push_back(name + ": peaks at " + Fixed(peak, 1) + " dBTP, over its ceiling of " +
                Fixed(ceiling, 1));
  for (double mean : ChannelMeans(clip))
    if (std::fabs(mean) >= kMaxMeanOffset) {
      // One message is enough, however many channels are off centre.
      p.push_back(name + ": a DC offset of " + Fixed(mean, 4));
      break;
    }
  if (isMusic) {
    const double lufs = IntegratedLufs(clip);
    // Music too quiet to measure gives minus infinity, which is infinitely far from the target and
    // is reported.
    if (!(std::fabs(lufs - kMusicLufs) <= kMusicLufsTolerance))
      p.push_back(name + ": " + Fixed(lufs, 1) + " LUFS integrated, not " + Fixed(kMusicLufs, 0) +
                  " ± " + Fixed(kMusicLufsTolerance, 0));
    const double bright = PowerShareAbove(clip, 2000);
    if (bright < kMinMusicBrightShare)
      p.push_back(name + ": dull, " + Fixed(100 * bright) + " % of its power above 2 kHz");
    const double ratio = LoopJoinRatio(clip);
    if (ratio > kMaxLoopJoinRatio)
      p.push_back(name + ": the loop's end jumps to its start (" + Fixed(ratio) +
                  " times the usual step)");
    // Two silent halves give infinity minus infinity, not a number, which the negated test
    // reports.
    const double step = std::fabs(HeadDb(clip, 0.5) - TailDb(clip, 0.5));
    if (!(step <= kMaxLoopLevelStepDb))
      p.push_back(name + ": the loop's last and first half second differ by " + Fixed(step) +
                  " dB");
  } else {
    // HighPass works in place, so the filter runs on a copy.
    Clip small = clip;
    HighPass(small, kSmallSpeakerHz);
    // Each side finds its own loudest 100 ms, so the two windows may lie at different times.
    const double loss = LoudestWindowLufs(clip, 0.1) - LoudestWindowLufs(small, 0.1);
    if (!(loss <= kMaxSmallSpeakerLossDb))
      p.push_back(name + ": loses " + Fixed(loss, 1) + " dB on a small speaker (under " +
                  Fixed(kSmallSpeakerHz, 0) + " Hz)");
    // A click at either edge: the first or the last frame already loud.
    const double edge = FromDb(kMaxEdgeDb);
    // Index of the first sample of the last frame; samples are interleaved by channel.
    const size_t last = clip.samples.size() - clip.channels;
    for (size_t c = 0; c < static_cast<size_t>(clip.channels); ++c)
      if (std::fabs(clip.samples[c]) > edge || std::fabs(clip.samples[last + c]) > edge) {
        p.push_back(name + ": starts or ends with a click");
        break;
      }
  }
  return p;
}

std::vector<std::string> MixProblems(const std::vector<std::pair<std::string, Clip>>& effects,
                                     const Clip& music) {
  std::vector<std::pair<double, std::string>> peaks;
  peaks.reserve(effects.size());
  for (const auto& [name, clip] : effects) peaks.emplace_back(FromDb(PeakDb(clip)), name);
  // Loudest first, equal peaks by name, so the chosen effects and the message do not depend on the
  // input order.
  std::sort(peaks.begin(), peaks.end(), [](const auto& a, const auto& b) {
    return a.first > b.first || (a.first == b.first && a.second < b.second);
  });
  double sum = FromDb(PeakDb(music)) * FromDb(engine::kMusicGainDb);
  std::string names;
  for (size_t i = 0; i < peaks.size() && i < static_cast<size_t>(engine::kMixOverlapEffects); ++i) {
    // The worst case: all peaks are taken to fall on the same instant with the same sign. Two of
    // 0.5 make 1.0, which is 0 dB.
    sum += peaks[i].first * FromDb(engine::kEffectsGainDb);
    names += (names.empty() ? "" : ", ") + peaks[i].second;
  }
  // The floor keeps the logarithm finite when everything is silent.
  const double db = 20 * std::log10(std::max(sum, 1e-9));
  if (db <= engine::kMixCeilingDb) return {};
  return {"mix: " + names + " over the music peak at " + Fixed(db, 1) + " dBFS, over " +
          Fixed(engine::kMixCeilingDb, 0) + " dBFS"};
}

}  // namespace tools
