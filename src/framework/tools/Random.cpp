/*
 * Seeds the shared generator on first use, maps 31-bit draws to floats below one, and picks an
 * index with a chance proportional to its weight.
 */
#include "framework/tools/Random.h"

#include <cmath>

namespace framework {

std::mt19937* Random::MakeGen() {
    static std::mt19937 gen(std::random_device{}());
    return &gen;
}

float Random::FromDraw(std::uint32_t n) {
    const float v = static_cast<float>(static_cast<double>(n) * (1.0 / 2147483648.0));
    return v < 1.0f ? v : std::nextafter(1.0f, 0.0f);
}

int Random::GetRandomItemIndex(const std::vector<float>& weights) {
    if (weights.empty()) return -1;
    float sum = 0.0f;
    for (float w : weights) sum += w > 0.0f ? w : 0.0f;
    if (sum <= 0.0f) return 0;
    const float r = Range(0.0f, sum);
    float passed = 0.0f;
    int lastPositive = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const float w = weights[i];
        if (w <= 0.0f) continue;  // a weight of zero is never drawn
        lastPositive = static_cast<int>(i);
        // With weights {1, 0, 3} and r = 2.5, index 0 fails (1 < 2.5), index 1 is skipped and
        // index 2 is taken (3 >= 1.5).
        if (w >= r - passed) return static_cast<int>(i);
        passed += w;
    }
    // Covers the case where rounding leaves r just above the accumulated weights.
    return lastPositive;
}

}  // namespace framework
