// platform/tone.h: the one way to reach the sound device.
#pragma once

#include <span>

namespace platform {

struct Tone
{
    int hertz;
    int milliseconds;
};

class ToneOutput
{
  public:
    virtual ~ToneOutput() = default;
    // Gets the device ready, so that the first tone sounds as soon as any other; may block like
    // play(). By default there is nothing to get ready.
    virtual void prepare() {}
    // Returns only when the tone has ended, so never call it on the UI thread.
    virtual void play(int hertz, int milliseconds) = 0;
    // Plays the tones one right after the other and returns when the last has ended. A sink that
    // queues sound takes them in one piece, so a late wake-up of the playing thread between two
    // tones cannot put a gap into them or drop one; by default they are played one by one.
    virtual void playSequence(std::span<const Tone> tones)
    {
        for (const Tone& tone : tones)
            play(tone.hertz, tone.milliseconds);
    }
};

// The sound server's tone sink, opened lazily by prepare() or the first play() on the calling
// (click) thread.
// Never destroyed: a click thread left behind at the program's end may still be inside it.
ToneOutput& systemTone();

} // namespace platform
