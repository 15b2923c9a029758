// The recording services and the analytics journal keep the recent part of what they record, and
// the snapshot still reports exactly what came since it last looked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RecentEntries.h"
#include "engine/audio/Audio.h"
#include "engine/services/Analytics.h"

namespace {

using engine::kRecentEntriesKept;

TEST(RecentEntries, ALongSessionKeepsTheRecentPartAndCountsEverything) {
  engine::RecordingAudio audio;
  engine::EventJournal journal;
  const size_t played = 5 * kRecentEntriesKept + 3;
  for (size_t i = 0; i < played; ++i) {
    audio.PlaySound(std::to_string(i));
    journal.Add({engine::kServiceAnalytics, std::to_string(i), {}});
  }
  EXPECT_LT(audio.sounds.size(), 2 * kRecentEntriesKept);
  EXPECT_GE(audio.sounds.size(), kRecentEntriesKept);
  EXPECT_EQ(audio.soundsDropped + audio.sounds.size(), played);
  EXPECT_EQ(audio.sounds.back(), std::to_string(played - 1));
  EXPECT_EQ(audio.sounds.front(), std::to_string(audio.soundsDropped));
  EXPECT_LE(journal.events().size(), engine::EventJournal::kCapacity);
  EXPECT_EQ(journal.total(), played);
  EXPECT_EQ(journal.events().back().name, std::to_string(played - 1));
  uint64_t seen = played - 2;
  EXPECT_EQ(journal.NamesSince(seen),
            (std::vector<std::string>{std::to_string(played - 2), std::to_string(played - 1)}));
}

TEST(RecentEntries, WhatCameSinceIsReportedAcrossDrops) {
  engine::RecordingAudio audio;
  uint64_t seen = 0;
  std::vector<std::string> got;
  auto since = [&] {
    got.clear();
    engine::ForEachRecordedSince(audio.sounds, audio.soundsDropped, seen,
                                 [&](const std::string& s) { got.push_back(s); });
  };
  audio.PlaySound("a");
  audio.PlaySound("b");
  since();
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
  // Enough to drop older entries between two looks: the newest are all there.
  for (size_t i = 0; i < 2 * kRecentEntriesKept; ++i) audio.PlaySound("x");
  audio.PlaySound("last");
  since();
  EXPECT_EQ(got.size(), audio.sounds.size());
  EXPECT_EQ(got.back(), "last");
  since();
  EXPECT_TRUE(got.empty());
}

}  // namespace
