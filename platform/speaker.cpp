// The speaker: the host plays the tone, or stays silent.
#include "platform/speaker.h"

#include "platform/host.h"

void Sound(unsigned hz) { platform::CurrentHost().StartSound(hz); }

void NoSound() { platform::CurrentHost().StopSound(); }
