#pragma once

namespace kilosynth {

// Stops ALSA's library from printing lines of its own ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'", eight of them where
// there is no sound card) on standard error while SDL tries its audio
// drivers: the preview reports the one reason SDL gives instead. SDL loads
// ALSA at run time, and it is reached the same way here; where it is not
// installed nothing happens. Safe to call again.
void silenceAlsaErrorOutput();

} // namespace kilosynth
