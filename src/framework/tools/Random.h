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
    static float value();
    static float Range(float min, float max) { return min + (max - min) * value(); }
    // [min, max); min when the range is empty.
    static int Range(int min, int max);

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
    static std::mt19937& Gen();
};

}  // namespace framework
