#pragma once
// A data asset that exists once, loaded on first use. T supplies: static std::unique_ptr<T> LoadAsset();
// A load that fails is not retried until Reset, so its errors are reported once.
#include <memory>

namespace framework {

template <class T>
class SingletonAsset {
public:
    static T* Instance() {
        if (!_instance && !_loadTried) {
            _loadTried = true;
            _instance = T::LoadAsset();
        }
        return _instance.get();
    }
    static bool Init() { return Instance() != nullptr; }
    // The instance if loaded, without loading it.
    static T* Current() { return _instance.get(); }
    static void SetInstance(std::unique_ptr<T> instance) {
        _instance = std::move(instance);
        _loadTried = true;
    }
    static void Reset() {
        _instance.reset();
        _loadTried = false;
    }

private:
    static inline std::unique_ptr<T> _instance;
    static inline bool _loadTried = false;
};

}  // namespace framework
