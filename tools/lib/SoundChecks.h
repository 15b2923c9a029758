// The rules every shipped sound keeps: it decodes, is heard, never reaches
// full scale, and an effect is short; the music is a long loop whose end runs
// into its start without a step.
#pragma once

#include <string>
#include <vector>

#include "SoundClip.h"

namespace tools {

constexpr double kMaxEffectSeconds = 2.0;
constexpr double kMinMusicSeconds = 60, kMaxMusicSeconds = 120;
constexpr double kMinLoudestDb = -30;  // quieter than this is as good as silent
constexpr double kMaxPeakDb = -0.5;
constexpr double kMaxLoopJoinRatio = 2.0;
constexpr double kMaxLoopLevelStepDb = 6.0;  // first against last half second
constexpr double kMaxEdgeDb = -40;           // an effect's first and last frame: silence

// What is wrong with the clip of that sound name (empty: nothing).
std::vector<std::string> SoundProblems(const std::string& name, const Clip& clip, bool isMusic);

}  // namespace tools
