// The run-time's uniform random generator, seeded once at start-up.
#pragma once

#include <cstdint>

void Randomize();   // seeds from the host (the time of day, or the replay's --seed)
int Random(int n);  // 0 .. n-1 (0 when n <= 0); the host sees every draw
void SetRandomSeed(std::uint32_t seed);
