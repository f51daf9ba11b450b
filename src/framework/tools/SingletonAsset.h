#pragma once
// A data asset that exists once, loaded on first use. T supplies: static std::unique_ptr<T> LoadAsset();
#include <memory>

namespace framework {

template <class T>
class SingletonAsset {
public:
    static T* Instance() {
        if (!_instance) _instance = T::LoadAsset();
        return _instance.get();
    }
    static bool Init() { return Instance() != nullptr; }
    static void SetInstance(std::unique_ptr<T> instance) { _instance = std::move(instance); }
    static void Reset() { _instance.reset(); }

private:
    static inline std::unique_ptr<T> _instance;
};

}  // namespace framework
