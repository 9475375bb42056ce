// The window host's speaker: a square wave through SDL audio, at a moderate
// volume, until it is stopped. Without an audio device everything here does
// nothing, quietly. A device that has been silent for a second is closed
// (an open one keeps SDL's sound thread waking many times a second) and
// opened again at the next tone.
#pragma once

namespace sdlaudio {

// Opens the default audio device (false: none, the tutorial stays silent).
// What the audio libraries say while looking for a device is kept off the
// console.
bool OpenAudio();
void CloseAudio();

void PlayTone(unsigned hz);  // replaces any tone playing; 0 is silence
void StopTone();

// Milliseconds until the device is to be closed for silence (0: now), or -1
// when there is nothing to close (no device open, or a tone playing).
int MsUntilIdle();
void CloseIfIdle();  // closes the device when it is due

}  // namespace sdlaudio
