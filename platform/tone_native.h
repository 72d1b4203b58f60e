// platform/tone_native.h: the tone sink that speaks the sound server's native protocol itself, so
// that a key click maps no client library; where it cannot serve, the client library's sink does.
#pragma once

#include "platform/tone_native_address.h"
#include "platform/tone_pulse.h"

#include <memory>

namespace platform {

// A sink like MakePulseTone()'s, talking to the server over its unix socket without the client
// library. It hands over to MakePulseTone(options) for good when the address is not a socket it
// speaks, when the server refuses its protocol version or its credentials, or when the server is
// older than the protocol it needs; then the library is loaded as before. No socket at the address
// means silence with one warning, as for the library's sink, and nothing is loaded.
std::unique_ptr<ToneOutput> MakeNativeTone(PulseToneOptions options = {});

} // namespace platform
