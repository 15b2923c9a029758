// How loud the effects and the music sit in the game's mix, and how fast the
// music and a cut-short effect fade. The SDL device mixes by these; the sound
// tool checks the shipped clips against them, so that the loudest overlap of
// effects over the music's peak stays clear of full scale.
#pragma once

namespace engine {

// Gains of the two groups, in dB, applied to every sample of the group.
constexpr double kEffectsGainDb = -8;
constexpr double kMusicGainDb = -10;
// The loudest overlap the mix is built for: this many effects at their peaks
// over the music's peak stays at or under kMixCeilingDb.
constexpr int kMixOverlapEffects = 3;
constexpr double kMixCeilingDb = -1;
// The music fades in on every start and resume, and out on every pause, over
// this long; an effect replayed while it still sounds fades its last play out
// over the shorter time instead of cutting it.
constexpr double kMusicRampSeconds = 0.04;
constexpr double kEffectRampOutSeconds = 0.004;

}  // namespace engine
