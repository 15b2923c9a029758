// The shipped sounds: one decodable clip per sound name of the scene, heard,
// never clipping, effects short and the music a seamless loop; and the
// content rules themselves catch each fault on a small made-up clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

TEST(SoundContent, RulesCatchEachFault) {
  struct Case {
    const char* what;
    Clip clip;
    bool isMusic;
    const char* problem;  // nullptr: none
  };
  Clip jump = Tone(61, 0.3, 441, 2);
  jump.samples.resize(jump.samples.size() - 2 * 25);  // ends at a trough: a step back to zero
  Case cases[] = {
      {"a soft short effect", FadedTone(0.5, 0.3), false, nullptr},
      {"full scale", FadedTone(0.5, 1.0), false, "too near full scale"},
      {"too long", FadedTone(2.2, 0.3), false, "not under 2 s"},
      {"nearly silent", FadedTone(0.5, 0.001), false, "nearly silent"},
      {"a click at the start", Tone(0.5, 0.3), false, "click"},
      {"music too short", Tone(30, 0.3, 441, 2), true, "not 60 to 120 s"},
      {"a seamless loop", Tone(61, 0.3, 441, 2), true, nullptr},
      {"a loop that jumps", jump, true, "jumps"},
  };
  // The click case: a sine whose first frame is at its crest.
  for (size_t f = 0; f < cases[4].clip.samples.size(); ++f)
    cases[4].clip.samples[f] = static_cast<float>(0.3 * std::cos(2 * M_PI * 440 * f / 44100));
  for (auto& c : cases) {
    const auto problems = tools::SoundProblems("x", c.clip, c.isMusic);
    if (!c.problem) {
      EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
  }
}

}  // namespace
