#include "SoundRecipes.h"

#include <array>

namespace tools {

namespace {

// General MIDI programs (numbered from 0).
constexpr int kElectricPiano = 4, kCelesta = 8, kGlockenspiel = 9, kMusicBox = 10, kVibraphone = 11,
              kMarimba = 12, kFingeredBass = 33, kWarmPad = 89;

MidiPart Part(int channel, int program, std::vector<Note> notes, int volume = 100,
              int reverb = 50) {
  MidiPart p;
  p.channel = channel;
  p.program = program;
  p.volume = volume;
  p.reverb = reverb;
  p.notes = std::move(notes);
  return p;
}

// A chord of the music: root key (in the octave below middle C) and the two
// keys above it.
struct Chord {
  int root, third, fifth;
};

// Eight bars in F major that end on C, leading back to the first bar.
constexpr std::array<Chord, 8> kProgression = {{
    {53, 57, 60},  // F
    {57, 60, 64},  // Am
    {58, 62, 65},  // Bb
    {53, 57, 60},  // F
    {50, 53, 57},  // Dm
    {55, 58, 62},  // Gm
    {58, 62, 65},  // Bb
    {48, 52, 55},  // C
}};

// Two melodies over the eight bars: (beat within the eight bars, length, key).
struct MelodyNote {
  double beat, length;
  int key;
};
const std::vector<MelodyNote> kMelodyLow = {
    {0, 2, 69},   {2, 1, 72},     {3, 1, 69},  {4, 2, 76},  {6, 1, 72},  {7, 1, 69},
    {8, 1.5, 74}, {9.5, 0.5, 72}, {10, 1, 70}, {11, 1, 74}, {12, 3, 72}, {16, 2, 77},
    {18, 1, 76},  {19, 1, 74},    {20, 2, 74}, {22, 2, 70}, {24, 1, 77}, {25, 1, 74},
    {26, 1, 72},  {27, 1, 70},    {28, 1, 72}, {29, 1, 76}, {30, 2, 79},
};
const std::vector<MelodyNote> kMelodyHigh = {
    {0, 1, 84},  {1, 1, 81},  {2, 2, 77},  {4, 1, 76},  {5, 1, 81},  {6, 2, 84},  {8, 2, 86},
    {10, 1, 82}, {11, 1, 77}, {12, 3, 81}, {16, 1, 77}, {17, 1, 81}, {18, 2, 86}, {20, 2, 82},
    {22, 1, 79}, {23, 1, 74}, {24, 2, 77}, {26, 1, 74}, {27, 1, 77}, {28, 2, 76}, {30, 2, 79},
};

// Three times the eight bars: the accompaniment alone, then each melody.
std::vector<MidiPart> Music() {
  std::vector<Note> arp, pad, bass, melody;
  for (int section = 0; section < 3; ++section) {
    for (int bar = 0; bar < 8; ++bar) {
      const Chord& c = kProgression[bar];
      const double at = (section * 8 + bar) * 4.0;
      const std::array<int, 8> pattern = {c.root + 12,  c.fifth + 12, c.root + 24, c.third + 24,
                                          c.fifth + 24, c.third + 24, c.root + 24, c.fifth + 12};
      for (int i = 0; i < 8; ++i)
        arp.push_back({at + i * 0.5, 0.9, pattern[i], i % 2 == 0 ? 56 : 46});
      for (int key : {c.root + 12, c.third + 12, c.fifth + 12}) pad.push_back({at, 4, key, 44});
      bass.push_back({at, 1.9, c.root - 12, 58});
      bass.push_back({at + 2, 1.9, c.root - 12, 50});
    }
    if (section == 0) continue;
    const auto& line = section == 1 ? kMelodyLow : kMelodyHigh;
    for (const MelodyNote& n : line)
      melody.push_back({section * 32 + n.beat, n.length * 0.95, n.key, section == 1 ? 66 : 58});
  }
  return {Part(0, kElectricPiano, arp, 82, 70), Part(1, kWarmPad, pad, 58, 80),
          Part(2, kFingeredBass, bass, 80, 30), Part(3, kVibraphone, melody, 84, 80)};
}

std::vector<SoundRecipe> Build() {
  std::vector<SoundRecipe> r;
  auto sox = [&](const char* name, const char* effects, double loudness) {
    SoundRecipe s;
    s.name = name;
    s.sox = effects;
    s.loudness = loudness;
    r.push_back(s);
  };
  auto notes = [&](const char* name, std::vector<MidiPart> parts, double loudness) {
    SoundRecipe s;
    s.name = name;
    s.parts = std::move(parts);
    s.loudness = loudness;
    r.push_back(s);
  };
  // A soft pop: a sine falling an octave in 70 ms.
  sox("button", "synth 0.07 sine 1300-650 gain -8 fade l 0.001 0.07 0.06 lowpass 4000", -17);
  // A light wooden tock: a tone and its octave, quickly damped.
  sox("tapTile", "synth 0.14 sine 740 sine 1480 remix 1v0.7,2v0.3 gain -8 fade l 0.001 0.14 0.13",
      -17);
  // A short airy swish as a layer flies in.
  sox("switch", "synth 0.28 pinknoise gain -8 sinc 900-4000 fade h 0.1 0.28 0.17", -22);
  // A longer, lower whoosh for a panel.
  sox("show", "synth 0.4 brownnoise gain -8 sinc 300-2500 fade h 0.16 0.4 0.22", -21);
  // A page turned: a bright brush of noise.
  sox("Turn", "synth 0.22 whitenoise gain -8 sinc 2500-9000 fade h 0.05 0.22 0.16", -23);
  // A padded thump with a little grit.
  sox("stamp", "synth 0.32 sine 160-55 fade l 0.001 0.32 0.3 overdrive 4 gain -8 lowpass 900", -15);
  // Three bells rising: the clear in a sparkle.
  notes("tileClean",
        {Part(0, kCelesta, {{0, 1, 84, 92}, {0.12, 1, 88, 92}, {0.24, 1.2, 91, 96}}),
         Part(1, kGlockenspiel, {{0.36, 1, 96, 70}})},
        -16);
  // A gentle no: two soft marimba notes falling.
  notes("shake", {Part(0, kMarimba, {{0, 0.3, 64, 88}, {0.26, 0.5, 60, 84}})}, -17);
  // The stars: bells a third apart, rising.
  notes("star1",
        {Part(0, kCelesta, {{0, 1.5, 84, 96}}), Part(1, kGlockenspiel, {{0, 1.5, 72, 64}})}, -16);
  notes("star2",
        {Part(0, kCelesta, {{0, 1.5, 88, 96}}), Part(1, kGlockenspiel, {{0, 1.5, 76, 64}})}, -16);
  notes("star3",
        {Part(0, kCelesta, {{0, 1.5, 91, 96}, {0.2, 1.3, 96, 74}}),
         Part(1, kGlockenspiel, {{0, 1.5, 79, 64}})},
        -16);
  // A star reaching the chest: a music-box blip up a fourth.
  notes("collect", {Part(0, kMusicBox, {{0, 0.4, 91, 90}, {0.14, 0.8, 96, 90}})}, -17);
  // Boosters granted: a vibraphone arpeggio.
  notes("buyProp",
        {Part(0, kVibraphone,
              {{0, 0.8, 72, 90}, {0.18, 0.8, 76, 90}, {0.36, 0.8, 79, 92}, {0.54, 1.4, 84, 96}})},
        -16);
  SoundRecipe bg;
  bg.name = "bg";
  bg.parts = Music();
  bg.bpm = kMusicBpm;
  bg.loudness = -22;
  bg.isMusic = true;
  r.push_back(bg);
  return r;
}

}  // namespace

const std::vector<SoundRecipe>& SoundRecipes() {
  static const std::vector<SoundRecipe> recipes = Build();
  return recipes;
}

}  // namespace tools
