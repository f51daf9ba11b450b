#pragma once
// The UI root: registry of every screen, opened by type, and their per-frame driver.
// A plain scene behaviour: its drivers are static, so it does not take the instance update hooks.
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Scene.h"
#include "framework/tools/Prefabs.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/GuiAnims.h"

namespace framework {

class GameUI : public engine::Cloneable<GameUI, engine::Behaviour> {
public:
    static inline engine::Transform* Root = nullptr;
    static inline bool IsInitialized = false;

    // A full-screen root "GameUI" at the scene's top level with the default window scale animation on it.
    static GameUI* CreateRoot(const std::string& name = "GameUI");

    static void Init();

    template <class T>
    static T* Get() {
        const std::type_index key(typeid(T));
        if (auto it = _cachedGuis.find(key); it != _cachedGuis.end()) return dynamic_cast<T*>(it->second);
        for (BaseUI* ui : _allGuis)
            if (auto* t = dynamic_cast<T*>(ui)) {
                _cachedGuis[key] = t;
                return t;
            }
        T* copy = Prefabs::CopyPrefab<T>(Root);
        if (!copy) return nullptr;
        copy->Init();
        _allGuis.push_back(copy);
        _cachedGuis[key] = copy;
        return copy;
    }

    template <class T>
    static T* GetBeforeInit() {
        for (BaseWindow* w : _allWindows)
            if (auto* t = dynamic_cast<T*>(w)) return t;
        T* copy = Prefabs::CopyPrefab<T>(Root);
        if (copy) _allWindows.push_back(copy);
        return copy;
    }

    template <class T>
    static T* Load(engine::Transform* parent) {
        T* copy = Prefabs::CopyPrefab<T>(parent);
        if (!copy) return nullptr;
        copy->Init();
        _allGuis.push_back(copy);
        _cachedGuis[std::type_index(typeid(T))] = copy;
        return copy;
    }

    template <class T>
    static std::vector<T*> GetAll() {
        std::vector<T*> out;
        for (BaseUI* ui : _allGuis)
            if (auto* t = dynamic_cast<T*>(ui)) out.push_back(t);
        return out;
    }

    template <class T>
    static void Destroy() {
        T* found = nullptr;
        for (BaseUI* ui : _allGuis)
            if ((found = dynamic_cast<T*>(ui))) break;
        if (!found) return;
        if (found->IsOpened()) found->Close();
        Forget(found);
        engine::GameObject::Destroy(&found->gameObject());
    }

    template <class T>
    static T* GetCustomGuiAnimSetup() {
        for (CustomGuiAnim* a : _customGuiAnims)
            if (auto* t = dynamic_cast<T*>(a)) return t;
        return nullptr;
    }

    static void RegisterUpdatableGUI(BaseUI* ui);
    static void UnregisterUpdatableGUI(BaseUI* ui);
    static void UpdateMe(float deltaTime);
    static void LateUpdateMe();
    static void UpdateLocalization();
    static void CloseAllWindows();

    static const std::vector<BaseUI*>& AllGuis() { return _allGuis; }
    static const std::vector<BaseWindow*>& AllWindows() { return _allWindows; }
    // Drops a screen from every list (it is being destroyed).
    static void Forget(BaseUI* ui);
    static void Reset();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline std::vector<BaseUI*> _allGuis;
    static inline std::vector<BaseWindow*> _allWindows;
    static inline std::unordered_map<std::type_index, BaseUI*> _cachedGuis;
    static inline std::vector<BaseUI*> _updatableGuis;
    static inline std::vector<CustomGuiAnim*> _customGuiAnims;
};

// Back to no screens, no stack, no tutorial lock.
void ResetUI();

}  // namespace framework
