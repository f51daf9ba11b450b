#pragma once
// The one shared random source; tests and the runner seed it.
#include <cstdint>
#include <random>
#include <vector>

namespace framework {

class IRandomizedByWeight {
public:
    virtual ~IRandomizedByWeight() = default;
    virtual float RandomWeight() const = 0;
};

struct RandomizedByWeightWrapper : IRandomizedByWeight {
    explicit RandomizedByWeightWrapper(float weight) : Weight(weight) {}
    float RandomWeight() const override { return Weight; }
    float Weight;
};

class Random {
public:
    static void InitState(std::uint32_t seed) { Gen().seed(seed); }

    // [0, 1): an integer from [0, 2147483647) times 2^-31.
    static float value() {
        std::uint32_t n;
        do {
            n = Gen()() >> 1;  // [0, 2^31)
        } while (n == 2147483647u);
        return FromDraw(n);
    }
    // The float a 31-bit draw maps to; the largest draws round to 1.0f and are held just below it.
    static float FromDraw(std::uint32_t n);
    static float Range(float min, float max) { return min + (max - min) * value(); }
    // [min, max); min when the range is empty. Inline: a wanderer draws at every node.
    static int Range(int min, int max) {
        if (max <= min) return min;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        const std::uint64_t r = (static_cast<std::uint64_t>(Gen()()) * span) >> 32;
        return static_cast<int>(min + static_cast<std::int64_t>(r));
    }

    template <class T>
    static T RandomValue(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(Range(0, static_cast<int>(list.size())))];
    }

    static int GetRandomItemIndex(const std::vector<float>& weights);
    template <class T>
    static int GetRandomItemIndex(const std::vector<T*>& items) {
        std::vector<float> weights;
        weights.reserve(items.size());
        for (const T* item : items) weights.push_back(item ? item->RandomWeight() : 0.0f);
        return GetRandomItemIndex(weights);
    }
    template <class T>
    static T* GetRandomItem(const std::vector<T*>& items) {
        const int i = GetRandomItemIndex(items);
        return i < 0 ? nullptr : items[static_cast<std::size_t>(i)];
    }

private:
    // A draw only tests the pointer: the seeding, with its large random device, stays out of line.
    static std::mt19937& Gen() {
        if (!_gen) [[unlikely]] _gen = MakeGen();
        return *_gen;
    }
    static std::mt19937* MakeGen();
    // Constant-initialized, so a draw from another unit's start-up finds it empty, never unset.
    static inline std::mt19937* _gen = nullptr;
};

}  // namespace framework
