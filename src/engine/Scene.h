#pragma once
// Scene objects: a tree of named objects, each with a transform, a layer and owned components.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Component;
class Behaviour;

// Old-to-new pointers of a deep copy, so copied components can point into their own copy.
class CloneMap {
public:
    void Add(const void* from, void* to) { _map[from] = to; }
    template <class T>
    void Remap(T*& pointer) const {
        if (!pointer) return;
        auto it = _map.find(static_cast<const void*>(pointer));
        if (it != _map.end()) pointer = static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const void*, void*> _map;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    GameObject& gameObject() const { return *_owner; }
    Transform* parent() const;
    std::size_t childCount() const;
    Transform* GetChild(std::size_t index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Reparents; none moves the object to the scene's top level.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Find(std::string_view path) const;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

private:
    GameObject* _owner;
};

class Component {
public:
    virtual ~Component() = default;
    GameObject& gameObject() const { return *_owner; }
    Transform& transform() const;
    // A copy for deep copies of object trees.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a deep copy of the whole tree: fix pointers into the copied tree.
    virtual void RemapReferences(const CloneMap&) {}

protected:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;
    // Once attached (and once per copy, after the whole tree is copied).
    virtual void Awake() {}
    virtual void OnDestroy() {}
    virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}

private:
    friend class GameObject;
    friend class Behaviour;
    GameObject* _owner = nullptr;
    // Set by Behaviour, so a change of activity finds the scripts without a cast.
    bool _isBehaviour = false;
};

// A component whose copy is its copy-constructed self.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

namespace detail {
// The component as a T, or none. dynamic_cast compares class names up the component's bases (some 500
// instructions for a miss on a deep class), while the answer depends on the component's class alone: each
// T keeps, per class met, where its T part lies in it, or that it has none. Scene objects live on the game
// thread only.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        static constexpr std::ptrdiff_t NOT_A_T = PTRDIFF_MIN;
        static std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
        const std::type_info* type = &typeid(*c);
        auto it = known.find(type);
        if (it == known.end()) {
            T* t = dynamic_cast<T*>(c);
            const auto offset = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
            it = known.emplace(type, t ? offset : NOT_A_T).first;
        }
        if (it->second == NOT_A_T) return nullptr;
        return static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(c) + it->second));
    }
}
}  // namespace detail

class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A new object under parent (or at the scene's top level), owned by its parent or the scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // A deep copy of the tree with its components, placed under parent.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    // A deep copy owned by nobody (templates).
    static std::unique_ptr<GameObject> CloneDetached(const GameObject& original);
    // Destroyed at the end of the frame; DestroyImmediate destroys at once.
    static void Destroy(GameObject* object);
    static void DestroyImmediate(GameObject* object);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return _activeSelf; }
    // Kept up to date by every change of an object's own flag or parent, so asking costs no walk.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyed; }
    // Raised by every change of which objects and components make up the trees (creation, copies,
    // adoption, reparenting, attaching, removing, destruction), so a walk can keep its answer until then.
    static std::uint64_t TreeVersion() { return _treeVersion; }

    GameObject* Parent() const { return _parent; }
    // Takes a detached object as the last child.
    GameObject* AdoptChild(std::unique_ptr<GameObject> child);
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
    void RemoveComponent(Component* component);

    // First component that is a T (a derived class matches).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = detail::ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    // First component whose class is exactly T.
    template <class T>
    T* GetComponentExact() const {
        for (const auto& c : _components) {
            const auto& component = *c;
            if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Transform;
    friend class Scene;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (const auto& child : _children) child->CollectInChildren(out, includeInactive);
    }
    Component* Attach(std::unique_ptr<Component> component);
    void NotifyActive(bool wasActive);
    // Sets the cached flag of this object and its descendants from their parents' flags.
    void RefreshActive();
    void MarkDestroyed();
    static std::unique_ptr<GameObject> CopyTree(const GameObject& original, CloneMap& map,
                                                std::vector<Component*>& copied);

    std::string _name;
    std::string _tag;
    Transform _transform;
    int _layer = 0;
    bool _activeSelf = true;
    static inline std::uint64_t _treeVersion = 0;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// Scripts the engine calls every frame while their object is active in the hierarchy.
class Behaviour : public Component {
public:
    ~Behaviour() override;
    bool enabled = true;
    bool isActiveAndEnabled() const { return enabled && gameObject().activeInHierarchy(); }

protected:
    Behaviour() { _isBehaviour = true; }
    Behaviour(const Behaviour& other);
    Behaviour& operator=(const Behaviour&) = delete;
    // Opts in to Start/Update/LateUpdate from the frame.
    void ReceiveFrameCallbacks(bool receive);
    virtual void Start() {}
    // The defaults tell the frame that the class has none of its own, so it stops calling them.
    virtual void Update();
    virtual void LateUpdate();

private:
    friend class Scene;
    friend class GameObject;
    bool _receivesFrames = false;
    bool _started = false;
    bool _noUpdate = false;
    bool _noLateUpdate = false;
    // The script's places in the frame's Update and LateUpdate lists (NO_SLOT: not there), where a copy of its
    // object's active flag is kept so the frame skips inactive scripts without visiting them.
    static constexpr std::uint32_t NO_SLOT = ~0u;
    std::uint32_t _slots[2] = {NO_SLOT, NO_SLOT};
    void SyncListedActive();
};

// The top-level objects and the per-frame script walk.
class Scene {
public:
    static const std::vector<std::unique_ptr<GameObject>>& Roots();
    static GameObject* Find(std::string_view name);
    // Active objects carrying the tag, depth first in scene order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Start (once), then Update, of every active script, in the order they opted in.
    static void Update();
    static void LateUpdate();
    // Ends the frame: destroys what Destroy marked.
    static void FlushDestroyed();
    static void Clear();

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    static std::vector<std::unique_ptr<GameObject>>& MutableRoots();
    static void CompactLists();
};

}  // namespace engine
