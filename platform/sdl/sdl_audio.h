// The window host's speaker: a square wave through SDL audio, at a moderate
// volume, until it is stopped. Without an audio device everything here does
// nothing, quietly.
#pragma once

namespace sdlaudio {

// Opens the default audio device (false: none, the tutorial stays silent).
// What the audio libraries say while looking for a device is kept off the
// console.
bool OpenAudio();
void CloseAudio();

void PlayTone(unsigned hz);  // replaces any tone playing; 0 is silence
void StopTone();

}  // namespace sdlaudio
