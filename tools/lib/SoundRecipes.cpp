#include "SoundRecipes.h"

#include <array>

namespace tools {

namespace {

// General MIDI programs (numbered from 0); percussion plays on channel 9
// whatever its program.
constexpr int kElectricPiano = 4, kCelesta = 8, kGlockenspiel = 9, kMusicBox = 10, kVibraphone = 11,
              kMarimba = 12, kFingeredBass = 33, kStrings = 48;
constexpr int kDrums = 9;
// Percussion keys.
constexpr int kKick = 36, kSideStick = 37, kClosedHat = 42, kShaker = 82;

MidiPart Part(int channel, int program, std::vector<Note> notes, int volume = 100, int reverb = 50,
              int pan = 64) {
  MidiPart p;
  p.channel = channel;
  p.program = program;
  p.volume = volume;
  p.reverb = reverb;
  p.pan = pan;
  p.notes = std::move(notes);
  return p;
}

// A chord of the music: root key (in the octave below middle C) and the two
// keys above it.
struct Chord {
  int root, third, fifth;
};
constexpr Chord kF{53, 57, 60}, kAm{57, 60, 64}, kBb{58, 62, 65}, kDm{50, 53, 57}, kGm{55, 58, 62},
    kC{48, 52, 55};

// Two eight-bar progressions in F major, both ending on C, which leads back
// to the F of the other's first bar (or of the loop's start).
constexpr std::array<Chord, 8> kVerse = {kF, kAm, kBb, kF, kDm, kGm, kBb, kC};
constexpr std::array<Chord, 8> kChorus = {kBb, kC, kAm, kDm, kGm, kC, kF, kC};

// (beat within the eight bars, length, key)
struct MelodyNote {
  double beat, length;
  int key;
};
const std::vector<MelodyNote> kVerseTune = {
    {0, 1, 72},      {1, 0.5, 69},    {1.5, 0.5, 72},  {2, 1.5, 77},    {3.5, 0.5, 76},
    {4, 1, 76},      {5, 1, 72},      {6, 1, 69},      {7, 1, 72},      {8, 1.5, 74},
    {9.5, 0.5, 77},  {10, 1, 74},     {11, 1, 70},     {12, 1, 72},     {13, 1, 69},
    {14, 2, 65},     {16, 1, 69},     {17, 0.5, 74},   {17.5, 0.5, 77}, {18, 1.5, 81},
    {19.5, 0.5, 77}, {20, 1, 79},     {21, 1, 74},     {22, 1, 70},     {23, 1, 74},
    {24, 1, 77},     {25, 0.5, 74},   {25.5, 0.5, 77}, {26, 1, 82},     {27, 1, 81},
    {28, 1.5, 79},   {29.5, 0.5, 76}, {30, 1, 72},     {31, 1, 76},
};
const std::vector<MelodyNote> kChorusTune = {
    {0, 1.5, 77},    {1.5, 0.5, 74},  {2, 1, 70},  {3, 1, 74},  {4, 1.5, 76}, {5.5, 0.5, 79},
    {6, 1, 76},      {7, 1, 72},      {8, 1, 72},  {9, 1, 76},  {10, 2, 81},  {12, 1, 77},
    {13, 0.5, 76},   {13.5, 0.5, 74}, {14, 2, 69}, {16, 1, 70}, {17, 1, 74},  {18, 1.5, 79},
    {19.5, 0.5, 77}, {20, 1, 76},     {21, 1, 79}, {22, 2, 84}, {24, 1, 81},  {25, 0.5, 79},
    {25.5, 0.5, 77}, {26, 1, 72},     {27, 1, 77}, {28, 1, 76}, {29, 1, 74},  {30, 1, 72},
    {31, 1, 67},
};

struct Sections {
  std::vector<Note> lead, counter, bells, keys, strings, bass, drums;
};

// One eight-bar section from `bar` on. `lift` grows through the loop: the
// second verse and chorus are busier than the first.
void Section(Sections& s, int bar, const std::array<Chord, 8>& chords,
             const std::vector<MelodyNote>& tune, bool isChorus, bool lift) {
  const double at = bar * 4.0;
  for (const MelodyNote& n : tune)
    s.lead.push_back(
        {at + n.beat, n.length * 0.9, n.key + (lift && !isChorus ? 12 : 0), lift ? 84 : 78});
  for (int b = 0; b < 8; ++b) {
    const Chord& c = chords[b];
    const double t = at + b * 4.0;
    // The bright counter-line: off-beat chord tones two octaves up, on the
    // glockenspiel in the verses and as running eighths on the celesta in
    // the choruses.
    if (isChorus) {
      const std::array<int, 8> run = {c.root + 24,  c.third + 24, c.fifth + 24, c.root + 36,
                                      c.fifth + 24, c.third + 24, c.fifth + 24, c.root + 36};
      for (int i = 0; i < 8; ++i) s.counter.push_back({t + i * 0.5, 0.45, run[i], i % 2 ? 50 : 60});
    } else {
      const std::array<int, 4> hits = {c.fifth + 24, c.root + 36, c.third + 36, c.fifth + 24};
      const int count = lift ? 4 : 2;
      for (int i = 0; i < count; ++i)
        s.bells.push_back({t + (lift ? i + 0.5 : i * 2 + 1.5), 0.5, hits[i], 66});
    }
    // Keys: short chords, on the off-beats in the verses, pushed in the choruses.
    const std::vector<double> comp =
        isChorus ? std::vector<double>{0, 1.5, 3} : std::vector<double>{0.5, 1.5, 2.5, 3.5};
    for (double beat : comp)
      for (int key : {c.third + 12, c.fifth + 12, c.root + 24})
        s.keys.push_back({t + beat, 0.4, key, beat == 0 ? 64 : 54});
    if (isChorus)
      for (int key : {c.root + 12, c.third + 12, c.fifth + 12})
        s.strings.push_back({t, 4, key, 38});
    // Bass: root and fifth, walking up into the next bar in the choruses.
    const int root = c.root - 12, fifth = c.fifth - 12;
    s.bass.push_back({t, 0.9, root, 72});
    s.bass.push_back({t + 1.5, 0.45, root, 56});
    s.bass.push_back({t + 2, 0.9, isChorus ? fifth : root + 12, 64});
    s.bass.push_back({t + 3, 0.9, isChorus ? root + 12 : fifth, 58});
    // Light percussion: a closed hat on the eighths, a soft kick, a side
    // stick on two and four, and a shaker in the choruses.
    for (int i = 0; i < 8; ++i) s.drums.push_back({t + i * 0.5, 0.2, kClosedHat, i % 2 ? 40 : 56});
    s.drums.push_back({t, 0.3, kKick, 70});
    s.drums.push_back({t + 2, 0.3, kKick, 58});
    if (isChorus || lift) {
      s.drums.push_back({t + 1, 0.2, kSideStick, 50});
      s.drums.push_back({t + 3, 0.2, kSideStick, 50});
    }
    if (isChorus)
      for (int i = 0; i < 16; ++i) s.drums.push_back({t + i * 0.25, 0.1, kShaker, i % 4 ? 30 : 44});
  }
}

// Verse, chorus, verse and chorus again: 32 bars.
std::vector<MidiPart> Music() {
  Sections s;
  Section(s, 0, kVerse, kVerseTune, false, false);
  Section(s, 8, kChorus, kChorusTune, true, false);
  Section(s, 16, kVerse, kVerseTune, false, true);
  Section(s, 24, kChorus, kChorusTune, true, true);
  return {Part(0, kVibraphone, s.lead, 96, 60, 58),    Part(1, kCelesta, s.counter, 82, 60, 80),
          Part(2, kGlockenspiel, s.bells, 78, 70, 44), Part(3, kElectricPiano, s.keys, 74, 50, 70),
          Part(4, kStrings, s.strings, 52, 70, 64),    Part(5, kFingeredBass, s.bass, 88, 20, 64),
          Part(kDrums, 0, s.drums, 90, 30, 64)};
}

std::vector<SoundRecipe> Build() {
  std::vector<SoundRecipe> r;
  auto sox = [&](const char* name, std::vector<std::string> layers, double loudness) {
    SoundRecipe s;
    s.name = name;
    s.sox = std::move(layers);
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
  // The loudness is a hierarchy: the rewards (stars, the triple, the chest,
  // boosters, the new best) loudest, then a tile's tap, and the interface
  // (buttons, panels, pages, the layers flying in, a refusal) quietest.
  //
  // Interface. A soft pop: a sine falling an octave in 70 ms.
  sox("button", {"synth 0.07 sine 1300-650 fade l 0.001 0.07 0.06 lowpass 4000"}, -20);
  // Sweeps of filtered noise (a narrow noise band moved by a sine sweep): a
  // short airy rise as a layer flies in, a fuller rising whoosh for a panel,
  // and a quick falling brush for a page.
  sox("switch",
      {"synth 0.26 pinknoise gain -6 lowpass 500 lowpass 500 synth 0.26 sine amod 900-3600 "
       "highpass 500 "
       "fade h 0.09 0.26 0.15"},
      -21);
  sox("show",
      {"synth 0.38 pinknoise gain -6 lowpass 700 lowpass 700 synth 0.38 sine amod 500-2600 "
       "highpass 300 "
       "fade h 0.14 0.38 0.2"},
      -16);
  sox("Turn",
      {"synth 0.22 pinknoise gain -6 lowpass 900 lowpass 900 synth 0.22 sine amod 6500-2500 "
       "highpass 1500 "
       "fade h 0.04 0.22 0.16"},
      -20);
  // A gentle no: two soft marimba notes falling.
  notes("shake", {Part(0, kMarimba, {{0, 0.3, 64, 88}, {0.26, 0.5, 60, 84}})}, -19);
  // Play. A wooden knock on A5 (with the inharmonic partial of a struck bar)
  // and a 4 ms breath of noise as its attack.
  sox("tapTile",
      {"synth 0.14 sine 880 fade t 0.001 0.14 0.135",
       "synth 0.05 sine 2420 fade l 0.001 0.05 0.048 gain -10",
       "synth 0.004 whitenoise gain -20 highpass 2000 fade h 0.0005 0.004 0.003"},
      -14);
  // Rewards. Three bells rising: the clear in a sparkle.
  notes("tileClean",
        {Part(0, kCelesta, {{0, 1, 84, 92}, {0.12, 1, 88, 92}, {0.24, 1.2, 91, 96}}),
         Part(1, kGlockenspiel, {{0.36, 1, 96, 70}})},
        -13);
  // The new best: a stamp's body falling 400 to 180 Hz, and the click of
  // its edge between 2 and 5 kHz (both heard on a phone's small speaker).
  sox("stamp",
      {"synth 0.24 sine 400-180 fade l 0.001 0.24 0.22 overdrive 6 gain -8 lowpass 1800",
       "synth 0.008 whitenoise sinc 2000-5000 fade h 0.0005 0.008 0.006 gain -4"},
      -13);
  // The stars: bells a third apart, rising.
  notes("star1",
        {Part(0, kCelesta, {{0, 1.5, 84, 96}}), Part(1, kGlockenspiel, {{0, 1.5, 72, 64}})}, -13);
  notes("star2",
        {Part(0, kCelesta, {{0, 1.5, 88, 96}}), Part(1, kGlockenspiel, {{0, 1.5, 76, 64}})}, -13);
  notes("star3",
        {Part(0, kCelesta, {{0, 1.5, 91, 96}, {0.2, 1.3, 96, 74}}),
         Part(1, kGlockenspiel, {{0, 1.5, 79, 64}})},
        -12);
  // A star reaching the chest: a music-box blip up a fourth.
  notes("collect", {Part(0, kMusicBox, {{0, 0.4, 91, 90}, {0.14, 0.8, 96, 90}})}, -14);
  // Boosters granted: a vibraphone arpeggio.
  notes("buyProp",
        {Part(0, kVibraphone,
              {{0, 0.8, 72, 90}, {0.18, 0.8, 76, 90}, {0.36, 0.8, 79, 92}, {0.54, 1.4, 84, 96}})},
        -13);
  SoundRecipe bg;
  bg.name = "bg";
  bg.parts = Music();
  bg.bpm = kMusicBpm;
  bg.loudness = -16;
  bg.peakCeiling = -3.5;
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
