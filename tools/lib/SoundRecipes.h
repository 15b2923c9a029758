// The sources of resources/sounds/: for each sound name either sox synthesis
// layers or note sequences rendered through FluidSynth with the General MIDI
// sound font, and the loudness it is brought to. `stackmatch-tool sounds
// render` turns them into the shipped Ogg Vorbis files.
#pragma once

#include <string>
#include <vector>

#include "SoundClip.h"

namespace tools {

struct SoundRecipe {
  std::string name;
  // Each layer: the sox effects after `sox -n OUT` that synthesise it; the
  // layers sound together from their first frame (empty: the notes below).
  std::vector<std::string> sox;
  std::vector<MidiPart> parts;
  double bpm = 120;
  // K-weighted loudness in LUFS: of the loudest 100 ms (effects) or
  // integrated over the whole (music).
  double loudness = -16;
  // The true peak never passes this (dBTP): a loud recipe is brought down
  // to it rather than made louder.
  double peakCeiling = -6;
  bool isMusic = false;
};

// Every recipe, effects first, the music last.
const std::vector<SoundRecipe>& SoundRecipes();

// The music: its beats per minute and length in beats; the loop is exactly
// this long, so its end runs on into its start.
constexpr double kMusicBpm = 104;
constexpr double kMusicBeats = 128;

}  // namespace tools
