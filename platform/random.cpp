// The random generator: PCG32 (64-bit linear congruential state, permuted
// 32-bit output), the same sequence on every machine for the same seed.
#include "platform/random.h"

#include <cstdint>

#include "platform/host.h"

namespace {

constexpr std::uint64_t Multiplier = 6364136223846793005ULL;
constexpr std::uint64_t Increment = 1442695040888963407ULL;

std::uint64_t generatorState = 0x853C49E6748FEA9BULL;

std::uint32_t NextRandom() {
    const std::uint64_t old = generatorState;
    generatorState = old * Multiplier + Increment;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<unsigned>(old >> 59U);
    return (shifted >> rotation) | (shifted << ((32U - rotation) & 31U));
}

}  // namespace

void SetRandomSeed(std::uint32_t seed) {
    generatorState = 0;
    NextRandom();
    generatorState += seed;
    NextRandom();
}

void Randomize() { SetRandomSeed(platform::CurrentHost().RandomSeed()); }

int Random(int n) {
    int result = 0;
    if (n > 0) {
        // Draws above the last whole multiple of n are thrown back, so every
        // result is equally likely.
        const auto range = static_cast<std::uint32_t>(n);
        const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % range + 1) % range;
        std::uint32_t draw = NextRandom();
        while (draw > limit) draw = NextRandom();
        result = static_cast<int>(draw % range);
    }
    platform::CurrentHost().RandomDrawn(n, result);
    return result;
}
