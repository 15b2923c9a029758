// stackmatch-tool sounds render|check: makes resources/sounds/ from the
// recipes of tools/lib/SoundRecipes.cpp (sox, FluidSynth with the General MIDI
// sound font, oggenc), and checks the shipped clips.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SoundChecks.h"
#include "SoundRecipes.h"
#include "ToolCommands.h"
#include "app/Resources.h"

namespace tools {

namespace {

const char* kUsage =
    "Usage: stackmatch-tool sounds render|check [DIR]\n"
    "  render   synthesises every sound of the game into DIR (default: the game's\n"
    "           resources/sounds) as Ogg Vorbis: sox for the noises and clicks,\n"
    "           FluidSynth with the General MIDI sound font for the notes and the\n"
    "           music; needs sox, fluidsynth, fluid-soundfont-gm and vorbis-tools\n"
    "  check    decodes every clip in DIR and reports what breaks the content rules\n"
    "           (missing, silent, too loud or too near full scale, a DC offset, an\n"
    "           effect that a small speaker loses, a music loop that jumps, the\n"
    "           loudest overlap in the game's mix near full scale); exit status 1\n"
    "           if any (or if DIR is not there)\n";

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
// Shared by the synthesis commands, the raw readers and the loop length; raw samples carry no
// header, so these have to agree.
constexpr int kRate = 44100;

// Makes one shell word of a path. A single quote cannot stand inside single quotes, so it closes
// the word, adds an escaped quote and opens the word again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Goes through the shell, so paths must pass through Quote first. Any status other than 0 counts
// as failure, and the command is printed so it can be tried by hand.
bool Run(const std::string& command) {
  if (std::system(command.c_str()) == 0) return true;
  std::fprintf(stderr, "stackmatch-tool: failed: %s\n", command.c_str());
  return false;
}

// The notes rendered to stereo float samples.
std::optional<Clip> RenderNotes(const std::vector<MidiPart>& parts, double bpm, double tailBeats,
                                const std::string& tmp, const std::string& name) {
  // Both files are named after the recipe, so recipes sharing the temporary folder need different
  // names.
  const std::string mid = tmp + "/" + name + ".mid", raw = tmp + "/" + name + ".f32";
  {
    // The inner block closes the stream, and so flushes the MIDI file, before fluidsynth opens it.
    std::ofstream f(mid, std::ios::binary);
    f << MidiFile(parts, bpm, tailBeats);
  }
  if (!Run("fluidsynth -n -i -q -g 0.5 -r " + std::to_string(kRate) + " -O float -T raw -F " +
           Quote(raw) + " " + Quote(kSoundFont) + " " + Quote(mid) + " >/dev/null"))
    return std::nullopt;
  std::string error;
  // The rate and the two channels must match what fluidsynth was told to write, as the raw file
  // does not record them.
  auto clip = ReadRawFloat(raw, kRate, 2, error);
  if (!clip) std::fprintf(stderr, "stackmatch-tool: %s\n", error.c_str());
  return clip;
}

// Brings the clip to the recipe's loudness, its peaks held under the
// recipe's ceiling by a limiter (a little under it: the encoder adds a
// fraction of a dB); a clip that still passes it is brought down.
void Normalise(Clip& clip, const SoundRecipe& r) {
  auto loudness = [&] { return r.isMusic ? IntegratedLufs(clip) : LoudestWindowLufs(clip, 0.1); };
  for (int round = 0; round < 3; ++round) {
    Gain(clip, r.loudness - loudness());
    Limit(clip, r.peakCeiling - 0.7, r.isMusic);
  }
  if (const double peak = TruePeakDb(clip); peak > r.peakCeiling - 0.3)
    Gain(clip, r.peakCeiling - 0.3 - peak);
}

// The loop once, with the release and reverb of its last notes laid over its
// start, as they sound when the loop comes round again.
std::optional<Clip> RenderMusic(const SoundRecipe& r, const std::string& tmp) {
  auto clip = RenderNotes(r.parts, r.bpm, 8, tmp, r.name);
  if (!clip) return std::nullopt;
  const size_t period = static_cast<size_t>(kMusicBeats * 60.0 / r.bpm * kRate);
  if (clip->frames() < period) {
    std::fprintf(stderr, "stackmatch-tool: %s rendered too short\n", r.name.c_str());
    return std::nullopt;
  }
  Clip loop = Slice(*clip, 0, period);
  const Clip tail = Slice(*clip, period, clip->frames() - period);
  for (size_t i = 0; i < tail.samples.size() && i < loop.samples.size(); ++i)
    loop.samples[i] += tail.samples[i];
  // The synthesiser's programs leave a little DC; a loudspeaker wants none.
  HighPass(loop, 10, true);
  Normalise(loop, r);
  return loop;
}

// One sox layer as mono float samples.
std::optional<Clip> RenderSox(const std::string& effects, const std::string& raw) {
  // -R: sox's noise from its fixed seed, so the same recipe gives the same file.
  if (!Run("sox -R -r " + std::to_string(kRate) + " -n -r " + std::to_string(kRate) +
           " -c 1 -b 32 -e floating-point -t raw " + Quote(raw) + " " + effects))
    return std::nullopt;
  std::string error;
  auto clip = ReadRawFloat(raw, kRate, 1, error);
  if (!clip) std::fprintf(stderr, "stackmatch-tool: %s\n", error.c_str());
  return clip;
}

std::optional<Clip> RenderEffect(const SoundRecipe& r, const std::string& tmp) {
  std::optional<Clip> clip;
  if (!r.sox.empty()) {
    clip = Clip{};
    clip->rate = kRate;
    for (size_t i = 0; i < r.sox.size(); ++i) {
      auto layer = RenderSox(r.sox[i], tmp + "/" + r.name + std::to_string(i) + ".f32");
      if (!layer) return std::nullopt;
      MixInto(*clip, *layer);
    }
  } else {
    clip = RenderNotes(r.parts, r.bpm, 2, tmp, r.name);
  }
  if (!clip) return std::nullopt;
  ToMono(*clip);
  HighPass(*clip, 20);
  TrimSilence(*clip, -60);
  Truncate(*clip, kMaxEffectSeconds - 0.1);
  Fade(*clip, 0.002, 0.04);
  // A little silence on both sides keeps the encoder's ringing off the edges.
  PadSilence(*clip, 0.01, 0.01);
  Normalise(*clip, r);
  return clip;
}

void PrintMeasures(const std::string& name, const Clip& clip, bool isMusic) {
  std::printf("%-10s %6.2f s  peak %6.1f dBFS  true peak %6.1f dBTP  loudest 100 ms %6.1f LUFS",
              name.c_str(), clip.seconds(), PeakDb(clip), TruePeakDb(clip),
              LoudestWindowLufs(clip, 0.1));
  if (isMusic)
    std::printf("  integrated %6.1f LUFS  above 2 kHz %.1f %%", IntegratedLufs(clip),
                100 * PowerShareAbove(clip, 2000));
  std::printf("\n");
}

int Render(const std::string& dir) {
  char pattern[] = "/tmp/stackmatch-sounds-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("stackmatch-tool: a temporary folder");
    return kExitProblem;
  }
  const std::string tmp = pattern;
  std::filesystem::create_directories(dir);
  int status = kExitOk;
  for (const SoundRecipe& r : SoundRecipes()) {
    auto clip = r.isMusic ? RenderMusic(r, tmp) : RenderEffect(r, tmp);
    if (!clip) {
      status = kExitProblem;
      continue;
    }
    const std::string wav = tmp + "/" + r.name + ".wav";
    const std::string ogg = dir + "/" + r.name + ".ogg";
    // A fixed stream serial number: the same recipe gives the same file.
    if (!WriteWav(*clip, wav) || !Run("oggenc -Q -q " + std::string(r.isMusic ? "3" : "4") +
                                      " -s 1 -o " + Quote(ogg) + " " + Quote(wav))) {
      status = kExitProblem;
      continue;
    }
    PrintMeasures(r.name, *clip, r.isMusic);
  }
  std::filesystem::remove_all(tmp);
  return status;
}

int Check(const std::string& dir) {
  if (!std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "stackmatch-tool: %s: no such folder\n", dir.c_str());
    return kExitProblem;
  }
  int status = kExitOk;
  std::vector<std::pair<std::string, Clip>> effects;
  std::optional<Clip> music;
  for (const SoundRecipe& r : SoundRecipes()) {
    std::string error;
    auto clip = DecodeOgg(dir + "/" + r.name + ".ogg", error);
    if (!clip) {
      std::printf("%s\n", error.c_str());
      status = kExitProblem;
      continue;
    }
    const auto problems = SoundProblems(r.name, *clip, r.isMusic);
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    if (!problems.empty()) status = kExitProblem;
    PrintMeasures(r.name, *clip, r.isMusic);
    if (r.isMusic)
      music = std::move(*clip);
    else
      effects.emplace_back(r.name, std::move(*clip));
  }
  if (music) {
    const auto problems = MixProblems(effects, *music);
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    if (!problems.empty()) status = kExitProblem;
  }
  return status;
}

}  // namespace

int RunSounds(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (args.empty() || args.size() > 2) return UsageError("sounds needs render or check", kUsage);
  // An explicit DIR replaces the game's own folder for both commands; without one, render
  // overwrites the sounds the game uses.
  const std::string dir = args.size() == 2 ? args[1] : app::ResourceDir() + "/sounds";
  if (args[0] == "render") return Render(dir);
  if (args[0] == "check") return Check(dir);
  return UsageError("unknown sounds command \"" + args[0] + "\"", kUsage);
}

}  // namespace tools
