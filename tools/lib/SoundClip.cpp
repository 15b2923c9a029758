/*
 * Loads audio into interleaved float samples, edits and measures it in memory, and writes it as
 * 16-bit WAV. Sample c of frame f sits at f * channels + c, so edits that change the length work
 * in whole frames to keep the channels in step. Levels are in decibels relative to an amplitude of
 * 1. Separately, note lists are turned into the bytes of a MIDI file.
 */
#include "SoundClip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>

namespace tools {

namespace {

// An amplitude of 1 gives 0 dB and 0.5 about -6 dB. Zero gives minus infinity, which compares
// below any finite limit.
double ToDb(double amplitude) {
  return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

double Rms(const float* s, size_t n) {
  if (n == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(n));
}

// Low byte first, as WAV requires: 0x1234 is written as 34 12.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

}  // namespace

std::optional<Clip> DecodeOgg(const std::string& file, std::string& error) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) {
    error = file + ": not a readable Ogg Vorbis file";
    return std::nullopt;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  Clip clip;
  clip.rate = static_cast<int>(info->rate);
  clip.channels = info->channels;
  int section = 0;
  while (true) {
    float** pcm = nullptr;
    // A positive result is the number of frames delivered, which may be fewer than asked for; zero
    // is the end and a negative value an error. The library hands out one array per channel, so
    // the loop below interleaves them.
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    if (n < 0) {
      ov_clear(&vf);
      error = file + ": damaged audio data";
      return std::nullopt;
    }
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < clip.channels; ++c) clip.samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return clip;
}

std::optional<Clip> ReadRawFloat(const std::string& file, int rate, int channels,
                                 std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return std::nullopt;
  }
  Clip clip;
  clip.rate = rate;
  clip.channels = channels;
  float v = 0;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) clip.samples.push_back(v);
  // Drops an unfinished last frame: 7 values read as stereo become 6.
  clip.samples.resize(clip.frames() * channels);
  return clip;
}

bool WriteWav(const Clip& clip, const std::string& file) {
  const uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own eight leading bytes: 4 for WAVE, 24 for the format chunk and
  // 8 for the data header make 36, plus the samples.
  Put32(out, 36 + bytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(clip.channels));
  Put32(out, static_cast<uint32_t>(clip.rate));
  Put32(out, static_cast<uint32_t>(clip.rate * clip.channels * 2));
  Put16(out, static_cast<uint32_t>(clip.channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, bytes);
  for (float s : clip.samples) {
    // Clamping comes first because a value beyond full scale would not fit 16 bits. 0.5 becomes
    // 16384, and -1 becomes -32767, stored in two's complement.
    const long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
    Put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
  }
  std::ofstream f(file, std::ios::binary);
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

double PeakDb(const Clip& clip) {
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
  return ToDb(peak);
}

double RmsDb(const Clip& clip) {
  return ToDb(Rms(clip.samples.data(), clip.samples.size()));
}

double LoudestWindowDb(const Clip& clip, double seconds) {
  // The window slides by a tenth of its length, rounded down to whole frames. For 0.1 s of stereo
  // at 44100 Hz it holds 8820 samples and moves by 882. A clip no longer than the window is
  // measured as a whole.
  const size_t window =
      std::max<size_t>(1, static_cast<size_t>(seconds * clip.rate)) * clip.channels;
  if (clip.samples.size() <= window) return RmsDb(clip);
  const size_t hop = std::max<size_t>(clip.channels, window / 10 / clip.channels * clip.channels);
  double best = 0;
  for (size_t at = 0; at + window <= clip.samples.size(); at += hop)
    best = std::max(best, Rms(clip.samples.data() + at, window));
  return ToDb(best);
}

size_t ClippedSamples(const Clip& clip) {
  return static_cast<size_t>(std::count_if(clip.samples.begin(), clip.samples.end(), [](float s) {
    return std::fabs(s) >= 32767.f / 32768.f;
  }));
}

double LoopJoinRatio(const Clip& clip) {
  const size_t frames = clip.frames(), ch = clip.channels;
  // Below four frames there would be no neighbouring steps to compare with, and for zero or one
  // frame the unsigned span would wrap around.
  if (frames < 4) return 0;
  auto at = [&](size_t frame, size_t c) { return clip.samples[frame * ch + c]; };
  double joint = 0;
  for (size_t c = 0; c < ch; ++c)
    joint = std::max<double>(joint, std::fabs(at(0, c) - at(frames - 1, c)));
  // The usual step between neighbours over the 50 ms on either side of the joint.
  const size_t span = std::min<size_t>(frames / 2 - 1, static_cast<size_t>(clip.rate / 20));
  // This is the largest neighbouring step, not an average, so a joint of 0.06 against a step of
  // 0.03 gives 2. The span stays below half the clip, which keeps the two sides apart.
  double usual = 0;
  for (size_t i = 1; i <= span; ++i)
    for (size_t c = 0; c < ch; ++c) {
      usual = std::max<double>(usual, std::fabs(at(i, c) - at(i - 1, c)));
      usual = std::max<double>(usual, std::fabs(at(frames - i, c) - at(frames - i - 1, c)));
    }
  // With both sides completely flat, any jump at the joint counts as infinitely large.
  if (usual == 0) return joint == 0 ? 0 : std::numeric_limits<double>::infinity();
  return joint / usual;
}

double HeadDb(const Clip& clip, double seconds) {
  const size_t n =
      std::min(clip.samples.size(), static_cast<size_t>(seconds * clip.rate) * clip.channels);
  return ToDb(Rms(clip.samples.data(), n));
}

double TailDb(const Clip& clip, double seconds) {
  const size_t n =
      std::min(clip.samples.size(), static_cast<size_t>(seconds * clip.rate) * clip.channels);
  return ToDb(Rms(clip.samples.data() + clip.samples.size() - n, n));
}

void TrimSilence(Clip& clip, double floorDb) {
  const float floor = static_cast<float>(std::pow(10.0, floorDb / 20.0));
  const size_t frames = clip.frames(), ch = clip.channels;
  // One channel above the floor is enough to keep a frame, so a sound on a single side is not
  // trimmed away.
  auto loud = [&](size_t f) {
    for (size_t c = 0; c < ch; ++c)
      if (std::fabs(clip.samples[f * ch + c]) > floor) return true;
    return false;
  };
  // In a clip that is quiet throughout, first runs up to last and the slice comes out empty.
  size_t first = 0, last = frames;
  while (first < frames && !loud(first)) ++first;
  while (last > first && !loud(last - 1)) --last;
  clip = Slice(clip, first, last - first);
}

// Both fades follow a raised cosine, with gain 0 at the outer frame and 0.5 halfway. A length of
// zero skips its loop and so the division. Where the fades overlap, their gains multiply.
void Fade(Clip& clip, double inSeconds, double outSeconds) {
  const size_t frames = clip.frames(), ch = clip.channels;
  const size_t in = std::min(frames, static_cast<size_t>(inSeconds * clip.rate));
  const size_t out = std::min(frames, static_cast<size_t>(outSeconds * clip.rate));
  for (size_t f = 0; f < in; ++f) {
    const float g = 0.5f - 0.5f * std::cos(static_cast<float>(M_PI) * f / in);
    for (size_t c = 0; c < ch; ++c) clip.samples[f * ch + c] *= g;
  }
  for (size_t i = 0; i < out; ++i) {
    // The last frame reaches zero exactly.
    const float g = 0.5f - 0.5f * std::cos(static_cast<float>(M_PI) * i / out);
    const size_t f = frames - 1 - i;
    for (size_t c = 0; c < ch; ++c) clip.samples[f * ch + c] *= g;
  }
}

// Nothing is clamped here, so samples may pass full scale; +6 dB roughly doubles them.
void Gain(Clip& clip, double db) {
  const float g = static_cast<float>(std::pow(10.0, db / 20.0));
  for (float& s : clip.samples) s *= g;
}

void Truncate(Clip& clip, double seconds) {
  const size_t frames = std::min(clip.frames(), static_cast<size_t>(seconds * clip.rate));
  clip.samples.resize(frames * clip.channels);
}

void PadSilence(Clip& clip, double beforeSeconds, double afterSeconds) {
  // Seconds are cut to whole frames before multiplying by the channel count; an odd number of
  // samples in front of stereo audio would swap its sides.
  const size_t before = static_cast<size_t>(beforeSeconds * clip.rate) * clip.channels;
  const size_t after = static_cast<size_t>(afterSeconds * clip.rate) * clip.channels;
  clip.samples.insert(clip.samples.begin(), before, 0.f);
  clip.samples.insert(clip.samples.end(), after, 0.f);
}

void ToMono(Clip& clip) {
  if (clip.channels == 1) return;
  // Averaging keeps the result within the range of the channels: 0.8 and 0.2 give 0.5. The frame
  // count is taken while the old channel count still holds.
  std::vector<float> mono(clip.frames());
  for (size_t f = 0; f < mono.size(); ++f) {
    float sum = 0;
    for (int c = 0; c < clip.channels; ++c) sum += clip.samples[f * clip.channels + c];
    mono[f] = sum / static_cast<float>(clip.channels);
  }
  clip.samples = std::move(mono);
  clip.channels = 1;
}

Clip Slice(const Clip& clip, size_t from, size_t count) {
  Clip out;
  out.rate = clip.rate;
  out.channels = clip.channels;
  // The start is limited first so that the subtraction below cannot wrap. With 10 frames, a start
  // of 8 and a count of 5 yield 2 frames.
  from = std::min(from, clip.frames());
  count = std::min(count, clip.frames() - from);
  out.samples.assign(
      clip.samples.begin() + static_cast<std::ptrdiff_t>(from * clip.channels),
      clip.samples.begin() + static_cast<std::ptrdiff_t>((from + count) * clip.channels));
  return out;
}

namespace {

// Writes seven bits per byte, highest group first, with the top bit set on all but the last byte.
// 200 becomes 81 48 in hex; five bytes are enough for 32 bits.
void PutVarLen(std::string& out, uint32_t v) {
  char bytes[5];
  int n = 0;
  bytes[n++] = static_cast<char>(v & 0x7f);
  while (v >>= 7) bytes[n++] = static_cast<char>((v & 0x7f) | 0x80);
  while (n) out += bytes[--n];
}

void PutBigEndian(std::string& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

std::string MidiFile(const std::vector<MidiPart>& parts, double bpm, double tailBeats) {
  constexpr int kTicks = 480;
  // tick -> events; note-offs sort before note-ons of the same tick.
  std::multimap<std::pair<long, int>, std::string> events;
  // Order 0 is channel setup, 1 note-off and 2 note-on. If a repeated key started before its
  // predecessor's note-off on the same tick, that note-off would silence the new note. Events with
  // equal keys keep their insertion order.
  auto add = [&](long tick, int order, std::string bytes) {
    events.emplace(std::make_pair(tick, order), std::move(bytes));
  };
  long end = 0;
  for (const MidiPart& p : parts) {
    const char ch = static_cast<char>(p.channel & 0x0f);
    add(0, 0, std::string{static_cast<char>(0xC0 | ch), static_cast<char>(p.program)});
    add(0, 0, std::string{static_cast<char>(0xB0 | ch), 7, static_cast<char>(p.volume)});
    add(0, 0, std::string{static_cast<char>(0xB0 | ch), 91, static_cast<char>(p.reverb)});
    add(0, 0, std::string{static_cast<char>(0xB0 | ch), 93, 0});
    add(0, 0, std::string{static_cast<char>(0xB0 | ch), 10, static_cast<char>(p.pan)});
    for (const Note& n : p.notes) {
      const long on = std::lround(n.start * kTicks);
      // The end is rounded from its absolute position, not from a rounded length, so rounding
      // errors do not add up along a part.
      const long off = std::lround((n.start + n.length) * kTicks);
      add(on, 2,
          std::string{static_cast<char>(0x90 | ch), static_cast<char>(n.key),
                      static_cast<char>(n.velocity)});
      add(off, 1, std::string{static_cast<char>(0x80 | ch), static_cast<char>(n.key), 0});
      end = std::max(end, off);
    }
  }
  std::string track;
  // Tempo.
  const uint32_t usPerBeat = static_cast<uint32_t>(std::lround(60e6 / bpm));
  // Zero bytes are appended as single characters because a string literal would end at them. At
  // 120 beats per minute the tempo value is 500000 microseconds.
  track += '\0';
  track += "\xFF\x51\x03";
  PutBigEndian(track, usPerBeat, 3);
  long last = 0;
  for (const auto& [when, bytes] : events) {
    // MIDI stores the time since the previous event, so events at ticks 0, 480 and 480 are written
    // with 0, 480 and 0.
    PutVarLen(track, static_cast<uint32_t>(when.first - last));
    last = when.first;
    track += bytes;
  }
  // The end marker waits for the tail after the last note-off; two beats add 960 ticks in which
  // the sound can ring out.
  PutVarLen(track, static_cast<uint32_t>(end + std::lround(tailBeats * kTicks) - last));
  track += "\xFF\x2F";
  track += '\0';

  std::string file = "MThd";
  // The header holds its length of 6, format 0, one track and the ticks per beat. The track length
  // can be written only now that the track is complete.
  PutBigEndian(file, 6, 4);
  PutBigEndian(file, 0, 2);
  PutBigEndian(file, 1, 2);
  PutBigEndian(file, kTicks, 2);
  file += "MTrk";
  PutBigEndian(file, static_cast<uint32_t>(track.size()), 4);
  return file + track;
}

}  // namespace tools
