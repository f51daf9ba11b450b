#include "framework/tools/Random.h"

namespace framework {

std::mt19937& Random::Gen() {
    static std::mt19937 gen(std::random_device{}());
    return gen;
}

float Random::value() {
    std::uint32_t n;
    do {
        n = Gen()() >> 1;  // [0, 2^31)
    } while (n == 2147483647u);
    return static_cast<float>(static_cast<double>(n) * (1.0 / 2147483648.0));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t r = (static_cast<std::uint64_t>(Gen()()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(r));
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
        if (w >= r - passed) return static_cast<int>(i);
        passed += w;
    }
    return lastPositive;
}

}  // namespace framework
