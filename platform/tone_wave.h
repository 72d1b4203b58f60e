// platform/tone_wave.h: the samples of a tone, as the tone sink sends them to the sound server.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

inline constexpr int ToneSampleRate = 48000; // frames per second, one channel
inline constexpr int ToneAmplitude = 8000;   // peak of a tone, about a quarter of full scale

// Appends a sine of `hertz` lasting `milliseconds` (signed 16-bit, mono, ToneSampleRate).
// `phase` is in cycles and carries over from one call to the next, so tones written back to back
// join without a step; start a burst with phase 0.
void AppendTone(std::vector<std::int16_t>& samples, double& phase, int hertz, int milliseconds);

} // namespace platform
