// The rules every shipped sound keeps: it decodes, is heard, keeps its true
// peak under its ceiling, carries no DC offset, and an effect is short and
// still heard on a small speaker; the music is a long, bright loop at a
// steady loudness whose end runs into its start without a step. Together, the
// loudest effects over the music stay clear of full scale in the game's mix.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "SoundClip.h"

namespace tools {

constexpr double kMaxEffectSeconds = 2.0;
constexpr double kMinMusicSeconds = 60, kMaxMusicSeconds = 120;
constexpr double kMinLoudestDb = -30;  // quieter than this is as good as silent
// True-peak ceilings, with a little room for the encoder over the renderer's.
constexpr double kMaxEffectPeakDb = -5.5;
constexpr double kMaxMusicPeakDb = -3;
constexpr double kMaxMeanOffset = 0.001;
// A phone's or laptop's speaker passes little under 300 Hz: an effect loses
// at most this much of its loudest 100 ms there.
constexpr double kSmallSpeakerHz = 300;
constexpr double kMaxSmallSpeakerLossDb = 6;
// The music: integrated loudness, and the share of its power above 2 kHz.
constexpr double kMusicLufs = -16, kMusicLufsTolerance = 1;
constexpr double kMinMusicBrightShare = 0.01;
constexpr double kMaxLoopJoinRatio = 2.0;
constexpr double kMaxLoopLevelStepDb = 6.0;  // first against last half second
constexpr double kMaxEdgeDb = -40;           // an effect's first and last frame: silence

// What is wrong with the clip of that sound name (empty: nothing).
std::vector<std::string> SoundProblems(const std::string& name, const Clip& clip, bool isMusic);

// What is wrong with the effects and the music together in the game's mix:
// the loudest few effects at their peaks over the music's peak, at the mix's
// gains, pass its ceiling (empty: nothing).
std::vector<std::string> MixProblems(const std::vector<std::pair<std::string, Clip>>& effects,
                                     const Clip& music);

}  // namespace tools
