// Sound clips as sample arrays: decoding the shipped Ogg Vorbis files, the
// measures that the content checks use, and the shaping steps of the
// sound renderer (trim, fades, loudness), with WAV and MIDI writers for the
// authoring tools it drives.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tools {

struct Clip {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved, full scale at ±1

  size_t frames() const { return channels ? samples.size() / channels : 0; }
  double seconds() const { return static_cast<double>(frames()) / rate; }
};

// Decodes an Ogg Vorbis file; nullopt with the reason in error.
std::optional<Clip> DecodeOgg(const std::string& file, std::string& error);
// Adds `other` into the clip from its first frame on (the clip grows to hold
// it); both have the same rate and channel count.
void MixInto(Clip& clip, const Clip& other);
// Reads headerless 32-bit float samples (as sox and fluidsynth write them).
std::optional<Clip> ReadRawFloat(const std::string& file, int rate, int channels,
                                 std::string& error);
// Writes 16-bit PCM WAV (rounded, no dither: the same input gives the same file).
bool WriteWav(const Clip& clip, const std::string& file);

// Levels in dBFS (−inf for silence).
double PeakDb(const Clip& clip);
double RmsDb(const Clip& clip);
// The loudest RMS over any window of `seconds` (hop of a tenth of it), in dBFS.
double LoudestWindowDb(const Clip& clip, double seconds);
// Samples at or beyond full scale.
size_t ClippedSamples(const Clip& clip);
// The peak between the samples too, as a converter plays it back (four times
// oversampled), in dBTP.
double TruePeakDb(const Clip& clip);
// The mean of each channel: 0 for a clip without a DC offset.
std::vector<double> ChannelMeans(const Clip& clip);
// Loudness as broadcast meters give it (K-weighted, in LUFS): integrated over
// the whole clip with the usual gates (−inf when every block is gated away),
// and the loudest window of `seconds` (hop of a tenth of it).
double IntegratedLufs(const Clip& clip);
double LoudestWindowLufs(const Clip& clip, double seconds);
// The share of the clip's power above `hz` (0 to 1).
double PowerShareAbove(const Clip& clip, double hz);
// How far the loop's end lies from its start, as the largest jump between the
// last and the first frame over the largest jump between neighbouring frames
// elsewhere in the clip's ends (1 or less: no step at the joint).
double LoopJoinRatio(const Clip& clip);
// RMS of the first and of the last `seconds`, in dBFS.
double HeadDb(const Clip& clip, double seconds);
double TailDb(const Clip& clip, double seconds);

// Shaping.
// Drops frames quieter than `floorDb` at the start and the end.
void TrimSilence(Clip& clip, double floorDb);
// Raised-cosine fades over the first and the last seconds.
void Fade(Clip& clip, double inSeconds, double outSeconds);
void Gain(Clip& clip, double db);
// Keeps at most `seconds`.
void Truncate(Clip& clip, double seconds);
// A second-order Butterworth high-pass at `hz`; `isLoop` filters the clip as
// the loop it is (its end runs into its start), so the joint stays seamless.
void HighPass(Clip& clip, double hz, bool isLoop = false);
// A peak limiter: no sample passes `ceilingDb`; the gain falls over 1.5 ms
// ahead of a peak and comes back over about 100 ms. `isLoop` as for HighPass.
void Limit(Clip& clip, double ceilingDb, bool isLoop = false);
// Adds silence before and after.
void PadSilence(Clip& clip, double beforeSeconds, double afterSeconds);
// Averages the channels into one.
void ToMono(Clip& clip);
// Frames [from, from + count) of the clip.
Clip Slice(const Clip& clip, size_t from, size_t count);

// A note for the MIDI writer, times in beats.
struct Note {
  double start = 0, length = 1;
  int key = 60, velocity = 90;
};
struct MidiPart {
  int channel = 0, program = 0, volume = 100, reverb = 40, pan = 64;
  std::vector<Note> notes;
};
// A format-0 Standard MIDI File of the parts at `bpm`, whose end lies `tailBeats`
// after the last note ends (so a renderer keeps the release and the reverb).
std::string MidiFile(const std::vector<MidiPart>& parts, double bpm, double tailBeats);

}  // namespace tools
