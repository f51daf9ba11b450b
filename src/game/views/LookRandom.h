#pragma once
// The random source of what only shows (shards flying, windows lit): kept apart from the game's shared
// source, so the look of a wreck never moves the draws that decide the game.
#include <cstdint>
#include <random>

namespace game {

class LookRandom {
public:
    static void InitState(std::uint32_t seed) { Gen().seed(seed); }
    // [0, 1).
    static float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Gen()); }
    static float Range(float min, float max) { return min + (max - min) * value(); }

private:
    static std::mt19937& Gen() {
        static std::mt19937 gen(20261225u);
        return gen;
    }
};

}  // namespace game
