/*
 * Owns the object tree and runs it: creating, cloning, reparenting, switching on and off,
 * destroying, and the per-frame calls of scripts. An attached object belongs to its parent's child
 * list or to the shared root list, so moving it means moving its owning pointer between lists.
 * Scripts opt in to two shared frame lists that Scene::Update and Scene::LateUpdate walk by index;
 * leaving only empties a place, and CompactLists closes the gaps later. Update must come before
 * LateUpdate in a frame, since it is what starts scripts, and queued destruction waits for
 * FlushDestroyed.
 */
#include "engine/Scene.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// A script in a frame list with a copy of its object's active flag.
struct ScriptEntry {
    Behaviour* script;
    bool active;
};

struct SceneState {
    std::vector<std::unique_ptr<GameObject>> roots;
    // In the order they opted in: [0] Update, [1] LateUpdate. A script without its own Update or LateUpdate
    // drops out of that list after its first call.
    std::vector<ScriptEntry> lists[2];
    std::vector<GameObject*> pendingDestroy;
    bool scriptsDirty = false;
};

SceneState& S() {
    static SceneState state;
    return state;
}

// The list for the object's present parent, so ask again after a change of parent. A detached
// object has no parent either and gets the root list without being in it.
std::vector<std::unique_ptr<GameObject>>& OwnerList(GameObject& object) {
    return object.Parent() ? const_cast<std::vector<std::unique_ptr<GameObject>>&>(object.Parent()->Children())
                           : S().roots;
}

}  // namespace

// ---- Transform ----

Transform* Transform::parent() const { return _owner->Parent() ? &_owner->Parent()->transform() : nullptr; }

std::size_t Transform::childCount() const { return _owner->Children().size(); }

Transform* Transform::GetChild(std::size_t index) const {
    const auto& c = _owner->Children();
    return index < c.size() ? &c[index]->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto& list = OwnerList(*_owner);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == _owner) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = OwnerList(*_owner);
    const int from = GetSiblingIndex();
    if (from < 0) return;
    auto self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // Clamped after the removal, so index is the place in the finished list: moving A to 2 in A,
    // B, C gives B, C, A, and so does 3 or more.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(OwnerList(*_owner).size())); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == _owner->_parent) return;
    for (GameObject* p = target; p; p = p->_parent)
        if (p == _owner) return;  // never under its own descendant
    // World values are read before the move because they are computed through the old parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = _owner->activeInHierarchy();

    auto& from = OwnerList(*_owner);
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == _owner; });
    if (it == from.end()) return;
    auto self = std::move(*it);
    from.erase(it);
    _owner->_parent = target;
    ++GameObject::_treeVersion;
    auto& to = target ? target->_children : S().roots;
    to.push_back(std::move(self));
    // The flags are refreshed right after the move, but components hear of it only at the end,
    // when the transform is final too.
    _owner->RefreshActive();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 becomes local 0.5; the lower limit keeps a zero
        // parent scale from dividing by zero.
        localScale = worldScale / glm::max(parentScale, glm::vec3(1e-12f));
    }
    _owner->NotifyActive(wasActive);
}

// Takes the first child with a matching name at each level, without backtracking: "Panel/Icon"
// looks for Panel among the children, then for Icon among Panel's. Inactive objects are found too.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = _owner;
    std::size_t start = 0;
    // Start may equal the size, so an empty path or a trailing slash asks for a child with an
    // empty name.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& child : current->Children())
            if (child->name() == part) { next = child.get(); break; }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(&current->transform());
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Recomputed up the whole parent chain on each call; nothing is cached, so local fields can be
    // written directly.
    const Transform* p = parent();
    return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    // The parent's matrix is enough: an object's own rotation and scale do not move its origin.
    return p ? glm::vec3(p->LocalToWorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition = p ? glm::vec3(glm::inverse(p->LocalToWorldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // A product per axis, which cannot express the skew that an unevenly scaled parent gives a
    // rotated child.
    return p ? p->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = glm::quat(glm::radians(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(world, 1.0f));
}

// ---- Component ----

Transform& Component::transform() const { return _owner->transform(); }

// ---- GameObject ----

GameObject::GameObject(std::string name) : _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    // Emptied here, while name and transform still exist, so a component's destructor can reach
    // its owner.
    _children.clear();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    ++_treeVersion;
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    if (parent) {
        raw->_parent = &parent->gameObject();
        // Set directly, as there are no components to tell yet; a child made under an inactive
        // parent starts inactive.
        raw->_activeInHierarchy = raw->_parent->_activeInHierarchy;
        raw->_parent->_children.push_back(std::move(object));
    } else {
        S().roots.push_back(std::move(object));
    }
    return raw;
}

// Copies an object, its components and its descendants, recording each original with its copy in
// map and each new component in copied. Nothing is remapped or woken here, because a component may
// refer to a part of the tree that is not copied yet. The caller must then run RefreshActive,
// RemapReferences and Awake, in that order.
std::unique_ptr<GameObject> GameObject::CopyTree(const GameObject& original, CloneMap& map,
                                                 std::vector<Component*>& copied) {
    auto copy = std::make_unique<GameObject>(original._name);
    map.Add(&original, copy.get());
    map.Add(&original._transform, &copy->_transform);
    copy->_transform.localPosition = original._transform.localPosition;
    copy->_transform.localRotation = original._transform.localRotation;
    copy->_transform.localScale = original._transform.localScale;
    copy->_layer = original._layer;
    copy->_tag = original._tag;
    copy->_activeSelf = original._activeSelf;
    for (const auto& c : original._components) {
        auto cc = c->Clone();
        cc->_owner = copy.get();
        map.Add(c.get(), cc.get());
        copied.push_back(cc.get());
        copy->_components.push_back(std::move(cc));
    }
    for (const auto& child : original._children) {
        auto cc = CopyTree(*child, map, copied);
        cc->_parent = copy.get();
        copy->_children.push_back(std::move(cc));
    }
    return copy;
}

// The copy stays out of the root list, so Scene::Find misses it, and the caller owns it. Its
// components still wake, so scripts that opt in there get frames.
std::unique_ptr<GameObject> GameObject::CloneDetached(const GameObject& original) {
    CloneMap map;
    std::vector<Component*> copied;
    auto copy = CopyTree(original, map, copied);
    copy->RefreshActive();
    for (auto* c : copied) c->RemapReferences(map);
    for (auto* c : copied) c->Awake();
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    ++_treeVersion;
    CloneMap map;
    std::vector<Component*> copied;
    auto copy = CopyTree(original, map, copied);
    GameObject* raw = copy.get();
    if (parent) {
        raw->_parent = &parent->gameObject();
        raw->_parent->_children.push_back(std::move(copy));
        // Only the position is held in world space; rotation and scale keep their local values and
        // follow the new parent.
        if (worldPositionStays) {
            const glm::vec3 world = original.transform().position();
            raw->_transform.SetPosition(world);
        }
    } else {
        S().roots.push_back(std::move(copy));
    }
    // Needed before Awake, since a script that opts in to frames there stores the active flag in
    // its list entry.
    raw->RefreshActive();
    // A full pass of its own, so that an Awake reading another copied component finds its
    // references already remapped.
    for (auto* c : copied) c->RemapReferences(map);
    for (auto* c : copied) c->Awake();
    return raw;
}

// Only queues: the object stays in the tree with _destroyed unset until the queue is flushed, so a
// script can ask for its own object's end in the middle of a frame.
void GameObject::Destroy(GameObject* object) {
    if (!object || object->_destroyed) return;
    S().pendingDestroy.push_back(object);
}

void GameObject::MarkDestroyed() {
    if (_destroyed) return;
    ++_treeVersion;
    _destroyed = true;
    for (auto& c : _components) c->OnDestroy();
    for (auto& child : _children) child->MarkDestroyed();
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object) return;
    ++_treeVersion;
    object->MarkDestroyed();
    std::erase(S().pendingDestroy, object);
    auto& list = OwnerList(*object);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == object; });
    if (it != list.end()) {
        // Holding the pointer outside the list lets the erase finish before the object's
        // destructor runs.
        auto doomed = std::move(*it);
        list.erase(it);
    }
}

// Takes over an object that is in no list, such as one from CloneDetached. Its components are told
// only if the effective state changes, as when an active copy joins an inactive parent.
GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    ++_treeVersion;
    GameObject* raw = child.get();
    const bool was = raw->activeInHierarchy();
    raw->_parent = this;
    _children.push_back(std::move(child));
    raw->RefreshActive();
    raw->NotifyActive(was);
    return raw;
}

void GameObject::SetLayerRecursively(int layer) {
    _layer = layer;
    for (auto& child : _children) child->SetLayerRecursively(layer);
}

void GameObject::RefreshActive() {
    const bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        for (auto& c : _components)
            if (c->_isBehaviour) static_cast<Behaviour*>(c.get())->SyncListedActive();
    }
    // Children are visited even when this flag did not change, since CopyTree does not work out
    // the flags of a copied tree.
    for (auto& child : _children) child->RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool was = activeInHierarchy();
    _activeSelf = active;
    // Every flag below is right before any component hears of the change.
    RefreshActive();
    NotifyActive(was);
}

void GameObject::NotifyActive(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now == wasActive) return;
    for (auto& c : _components) c->OnActiveChanged(now);
    // A child that is itself switched off was inactive before and stays so, so its subtree has
    // nothing to hear.
    for (auto& child : _children)
        if (child->_activeSelf) child->NotifyActive(wasActive);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    ++_treeVersion;
    component->_owner = this;
    Component* raw = component.get();
    _components.push_back(std::move(component));
    raw->Awake();
    return raw;
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(_components.begin(), _components.end(), [&](const auto& c) { return c.get() == component; });
    if (it == _components.end()) return;
    (*it)->OnDestroy();
    ++_treeVersion;
    auto doomed = std::move(*it);
    _components.erase(it);
}

// ---- Behaviour ----

Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled(other.enabled) {
    // A copy opts in again in its own Awake when it wants frames.
}

Behaviour::~Behaviour() {
    // The frame lists would otherwise keep a pointer to a dead script.
    if (_receivesFrames) ReceiveFrameCallbacks(false);
}

// Runs when a class has no Update of its own; the mark takes the script off the list. An override
// must not call this, or it stops after one frame.
void Behaviour::Update() { _noUpdate = true; }
void Behaviour::LateUpdate() { _noLateUpdate = true; }

void Behaviour::ReceiveFrameCallbacks(bool receive) {
    if (receive == _receivesFrames) return;
    _receivesFrames = receive;
    auto& state = S();
    for (int l = 0; l < 2; ++l) {
        auto& list = state.lists[l];
        if (receive) {
            _slots[l] = static_cast<std::uint32_t>(list.size());
            // Reads the owner, so a constructor cannot opt in: Awake is the earliest place.
            list.push_back(ScriptEntry{this, gameObject().activeInHierarchy()});
        } else if (_slots[l] != NO_SLOT) {
            // Emptied, not erased: a frame loop may be walking this list, and the other scripts'
            // slot numbers must stay right.
            list[_slots[l]] = ScriptEntry{nullptr, false};
            _slots[l] = NO_SLOT;
            state.scriptsDirty = true;
        }
    }
}

void Behaviour::SyncListedActive() {
    for (int l = 0; l < 2; ++l)
        if (_slots[l] != NO_SLOT) S().lists[l][_slots[l]].active = gameObject().activeInHierarchy();
}

// Drops the emptied places and renumbers the scripts that moved.
void Scene::CompactLists() {
    for (int l = 0; l < 2; ++l) {
        auto& list = S().lists[l];
        // Entries slide down in order: A, empty, C becomes A, C, and C's slot goes from 2 to 1.
        // This must not run inside a frame loop, whose index would then point at the wrong script.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i].script) continue;
            list[kept] = list[i];
            list[kept].script->_slots[l] = static_cast<std::uint32_t>(kept);
            ++kept;
        }
        list.resize(kept);
    }
    S().scriptsDirty = false;
}

// ---- Scene ----

const std::vector<std::unique_ptr<GameObject>>& Scene::Roots() { return S().roots; }
std::vector<std::unique_ptr<GameObject>>& Scene::MutableRoots() { return S().roots; }

GameObject* Scene::Find(std::string_view name) {
    for (auto& r : S().roots)
        if (r->name() == name) return r.get();
    return nullptr;
}

namespace {
void CollectTagged(GameObject& object, std::string_view tag, std::vector<GameObject*>& out) {
    if (!object.activeSelf() || object.IsDestroyed()) return;
    if (object.CompareTag(tag)) out.push_back(&object);
    for (const auto& child : object.Children()) CollectTagged(*child, tag, out);
}
}  // namespace

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& r : S().roots) CollectTagged(*r, tag, out);
    return out;
}

void Scene::Update() {
    auto& scripts = S().lists[0];
    // Fixed at the start, so scripts that join during the walk wait for the next frame. Joining
    // can make the vector reallocate, hence access by index.
    const std::size_t count = scripts.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Also skips emptied places, whose flag is false, before their null script is read.
        if (!scripts[i].active) continue;
        Behaviour* b = scripts[i].script;
        if (!b->enabled || b->gameObject().IsDestroyed()) continue;
        if (!b->_started) {
            // Set before the call so that Start runs once, just ahead of the first Update; a
            // disabled script starts when it is first reached enabled.
            b->_started = true;
            b->Start();
            // Start may have switched this script off or destroyed it; its place is then empty and
            // b must not be touched.
            if (scripts[i].script != b) continue;
        }
        b->Update();
        // A class without an Update of its own has been started and leaves the list.
        if (b->_noUpdate && scripts[i].script == b) {
            scripts[i] = ScriptEntry{nullptr, false};
            // Without this, opting out later would empty the place of whichever script has moved
            // there.
            b->_slots[0] = Behaviour::NO_SLOT;
            S().scriptsDirty = true;
        }
    }
}

void Scene::LateUpdate() {
    auto& scripts = S().lists[1];
    const std::size_t count = scripts.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!scripts[i].active) continue;
        Behaviour* b = scripts[i].script;
        // Scripts that joined during Update have not started yet and are passed over until the
        // next frame.
        if (!b->_started || !b->enabled || b->gameObject().IsDestroyed()) continue;
        b->LateUpdate();
        if (b->_noLateUpdate && scripts[i].script == b) {
            scripts[i] = ScriptEntry{nullptr, false};
            b->_slots[1] = Behaviour::NO_SLOT;
            S().scriptsDirty = true;
        }
    }
}

void Scene::FlushDestroyed() {
    auto pending = std::move(S().pendingDestroy);
    S().pendingDestroy.clear();
    for (auto* o : pending) GameObject::DestroyImmediate(o);
    if (S().scriptsDirty) CompactLists();
}

void Scene::Clear() {
    S().pendingDestroy.clear();
    auto roots = std::move(S().roots);
    S().roots.clear();
    // Each root is marked before any is freed, so an OnDestroy can still reach objects in other
    // trees.
    for (auto& r : roots) r->MarkDestroyed();
    roots.clear();
    // Scripts of detached objects survive the clear and are renumbered here.
    CompactLists();
}

}  // namespace engine
