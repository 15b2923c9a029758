// The shipped sounds: one decodable clip per sound name of the scene, heard,
// never clipping, effects short and the music a seamless loop; and the
// content rules themselves catch each fault on a small made-up clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "SoundChecks.h"
#include "SoundRecipes.h"
#include "app/Resources.h"
#include "app/SoundContent.h"

namespace {

using tools::Clip;

Clip Tone(double seconds, double amplitude, double hz = 440, int channels = 1) {
  Clip c;
  c.channels = channels;
  const size_t frames = static_cast<size_t>(seconds * c.rate);
  for (size_t f = 0; f < frames; ++f)
    for (int ch = 0; ch < channels; ++ch)
      c.samples.push_back(static_cast<float>(amplitude * std::sin(2 * M_PI * hz * f / c.rate)));
  return c;
}

// A tone that starts and ends in silence, as a well-made effect does.
Clip FadedTone(double seconds, double amplitude) {
  Clip c = Tone(seconds, amplitude);
  tools::Fade(c, 0.005, 0.02);
  return c;
}

TEST(SoundContent, EverySoundNameHasAShippedClipThatKeepsTheRules) {
  for (std::string_view n : app::kSoundNames) {
    const std::string name(n);
    std::string error;
    auto clip = tools::DecodeOgg(app::ResourceDir() + "/sounds/" + name + ".ogg", error);
    ASSERT_TRUE(clip) << error;
    const bool isMusic = name == "bg";
    EXPECT_EQ(tools::SoundProblems(name, *clip, isMusic), std::vector<std::string>{}) << name;
    if (!isMusic) {
      EXPECT_LT(clip->seconds(), 2.0) << name;
    }
  }
}

TEST(SoundContent, TheRecipesMakeExactlyTheSceneSounds) {
  std::vector<std::string> recipes, scene;
  for (const auto& r : tools::SoundRecipes()) recipes.push_back(r.name);
  for (std::string_view n : app::kSoundNames) scene.emplace_back(n);
  std::sort(recipes.begin(), recipes.end());
  std::sort(scene.begin(), scene.end());
  EXPECT_EQ(recipes, scene);
}

TEST(SoundContent, MusicLoopEndRunsIntoItsStart) {
  std::string error;
  auto bg = tools::DecodeOgg(app::ResourceDir() + "/sounds/bg.ogg", error);
  ASSERT_TRUE(bg) << error;
  EXPECT_EQ(bg->channels, 2);
  EXPECT_LE(tools::LoopJoinRatio(*bg), tools::kMaxLoopJoinRatio);
  // Played end to start, the joint is no louder a step than the clip's own.
  Clip joined = tools::Slice(*bg, bg->frames() - 4410, 4410);
  const Clip head = tools::Slice(*bg, 0, 4410);
  joined.samples.insert(joined.samples.end(), head.samples.begin(), head.samples.end());
  EXPECT_GT(tools::LoudestWindowDb(joined, 0.05), -40);
}

// A loop as the music should be: steady, with a bright part, near −16 LUFS,
// whole cycles of both tones so that its end runs into its start.
Clip Music(double seconds) {
  Clip c = Tone(seconds, 0.14, 441, 2);
  tools::MixInto(c, Tone(seconds, 0.07, 3087, 2));
  return c;
}

TEST(SoundContent, RulesCatchEachFault) {
  struct Case {
    const char* what;
    Clip clip;
    bool isMusic;
    const char* problem;  // nullptr: none
  };
  Clip jump = Music(61);
  jump.samples.resize(jump.samples.size() - 2 * 20);  // ends mid-wave: a step back to the start
  Clip offset = FadedTone(0.5, 0.3);
  for (size_t f = 4410; f < 17640; ++f) offset.samples[f] += 0.01f;
  Clip dull = Tone(61, 0.17, 441, 2);
  // A low thump: all its power under the small speaker's range.
  Clip thump = FadedTone(0.3, 0.3);
  for (size_t f = 0; f < thump.samples.size(); ++f)
    thump.samples[f] = static_cast<float>(0.3 * std::sin(2 * M_PI * 80 * f / 44100));
  tools::Fade(thump, 0.005, 0.02);
  Case cases[] = {
      {"a soft short effect", FadedTone(0.5, 0.3), false, nullptr},
      {"full scale", FadedTone(0.5, 1.0), false, "peaks at"},
      {"over the effects' ceiling", FadedTone(0.5, 0.6), false, "over its ceiling"},
      {"too long", FadedTone(2.2, 0.3), false, "not under 2 s"},
      {"nearly silent", FadedTone(0.5, 0.001), false, "nearly silent"},
      {"a click at the start", Tone(0.5, 0.3), false, "click"},
      {"a DC offset", offset, false, "DC offset"},
      {"lost on a small speaker", thump, false, "small speaker"},
      {"music too short", Music(30), true, "not 60 to 120 s"},
      {"a seamless loop", Music(61), true, nullptr},
      {"a loop that jumps", jump, true, "jumps"},
      {"music too quiet",
       [] {
         Clip c = Music(61);
         tools::Gain(c, -6);
         return c;
       }(),
       true, "LUFS integrated"},
      {"dull music", dull, true, "above 2 kHz"},
  };
  // The click case: a sine whose first frame is at its crest.
  for (size_t f = 0; f < cases[5].clip.samples.size(); ++f)
    cases[5].clip.samples[f] = static_cast<float>(0.3 * std::cos(2 * M_PI * 440 * f / 44100));
  for (auto& c : cases) {
    const auto problems = tools::SoundProblems("x", c.clip, c.isMusic);
    if (!c.problem) {
      EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.what << ": " << (problems.empty() ? "" : problems[0]);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
  }
}

TEST(SoundContent, TheMixRuleSumsTheLoudestEffectsOverTheMusicPeak) {
  const Clip music = Music(61);
  // Three effects at the effects' ceiling, and a quiet fourth that does not count.
  std::vector<std::pair<std::string, Clip>> effects = {{"a", FadedTone(0.5, 0.5)},
                                                       {"b", FadedTone(0.5, 0.5)},
                                                       {"c", FadedTone(0.5, 0.5)},
                                                       {"quiet", FadedTone(0.5, 0.05)}};
  EXPECT_EQ(tools::MixProblems(effects, music), std::vector<std::string>{});
  // Louder effects sum past the mix's ceiling; the problem names the three.
  for (auto& e : effects)
    if (e.first != "quiet") tools::Gain(e.second, 3);
  const auto problems = tools::MixProblems(effects, music);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("a, b, c"), std::string::npos) << problems[0];
  EXPECT_EQ(problems[0].find("quiet"), std::string::npos) << problems[0];
}

TEST(SoundContent, LoudnessMeasuresAgreeWithTheirDefinitions) {
  // A 997 Hz sine at −20 dBFS per channel, in stereo, measures −20 LUFS
  // (the meter's own calibration: K-weighting is flat there up to 0.7 dB).
  Clip tone = Tone(5, std::pow(10.0, -20 / 20.0), 997, 2);
  EXPECT_NEAR(tools::IntegratedLufs(tone), -20, 0.3);
  // Silence is gated away; a peak between two samples is found.
  EXPECT_EQ(tools::IntegratedLufs(Tone(1, 0)), -std::numeric_limits<double>::infinity());
  Clip between = Tone(1, 0.5, 11025);  // samples at 0, ±0.5 of a sine with its crests between
  for (size_t f = 0; f < between.samples.size(); ++f)
    between.samples[f] =
        static_cast<float>(0.5 * std::sin(2 * M_PI * 11025 * f / 44100 + M_PI / 4));
  EXPECT_LT(tools::PeakDb(between), -8.9);
  EXPECT_GT(tools::TruePeakDb(between), -6.5);
  // Power above 2 kHz: none for a low tone, about the tone's share for a mix.
  EXPECT_LT(tools::PowerShareAbove(Tone(1, 0.3, 200), 2000), 0.001);
  EXPECT_NEAR(tools::PowerShareAbove(Music(2), 2000), 0.2, 0.03);
}

TEST(SoundContent, TheLimiterHoldsItsCeilingAndKeepsALoopSeamless) {
  Clip loud = Music(61);
  tools::Gain(loud, 12);
  tools::Limit(loud, -6, true);
  EXPECT_LE(tools::PeakDb(loud), -6 + 0.01);
  EXPECT_LE(tools::LoopJoinRatio(loud), tools::kMaxLoopJoinRatio);
  Clip quiet = FadedTone(0.5, 0.1);
  const Clip before = quiet;
  tools::Limit(quiet, -6);
  EXPECT_EQ(quiet.samples, before.samples);
}

}  // namespace
