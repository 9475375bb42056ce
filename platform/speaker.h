// The speaker service: a square-wave tone until NoSound. Silent without audio.
#pragma once

void Sound(unsigned hz);
void NoSound();
