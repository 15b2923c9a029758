// The sources of resources/sounds/: for each sound name either a sox synthesis
// command or note sequences rendered through FluidSynth with the General MIDI
// sound font, and the loudness it is brought to. `stackmatch-tool sounds
// render` turns them into the shipped Ogg Vorbis files.
#pragma once

#include <string>
#include <vector>

#include "SoundClip.h"

namespace tools {

struct SoundRecipe {
  std::string name;
  // sox effects after `sox -n OUT`: the synthesis (empty: the notes below).
  std::string sox;
  std::vector<MidiPart> parts;
  double bpm = 120;
  double loudness = -16;  // dBFS, RMS of the loudest 100 ms (effects) or of the whole (music)
  bool isMusic = false;
};

// Every recipe, effects first, the music last.
const std::vector<SoundRecipe>& SoundRecipes();

// The music: its beats per minute and length in beats; the loop is exactly
// this long, so its end runs on into its start.
constexpr double kMusicBpm = 80;
constexpr double kMusicBeats = 96;

}  // namespace tools
