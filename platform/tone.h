// platform/tone.h: the one way to reach the sound device.
#pragma once

namespace platform {

class ToneOutput
{
  public:
    virtual ~ToneOutput() = default;
    // Returns only when the tone has ended, so never call it on the UI thread.
    virtual void play(int hertz, int milliseconds) = 0;
};

// The sound server's tone sink, opened lazily by the first play() on the calling (click) thread.
// Never destroyed: a click thread left behind at the program's end may still be inside it.
ToneOutput& systemTone();

} // namespace platform
