// platform/tone_wave.cpp: sine synthesis for the tone sink.
#include "platform/tone_wave.h"

#include <cmath>
#include <numbers>

namespace platform {

void AppendTone(std::vector<std::int16_t>& samples, double& phase, int hertz, int milliseconds)
{
    if (hertz <= 0 || milliseconds <= 0) return;
    const long frames = static_cast<long>(ToneSampleRate) * milliseconds / 1000;
    const double step = static_cast<double>(hertz) / ToneSampleRate;
    samples.reserve(samples.size() + static_cast<std::size_t>(frames));
    for (long i = 0; i < frames; ++i) {
        samples.push_back(
            static_cast<std::int16_t>(std::lround(ToneAmplitude * std::sin(2 * std::numbers::pi * phase))));
        phase += step;
        phase -= std::floor(phase); // keep the phase small so precision never drifts
    }
}

} // namespace platform
