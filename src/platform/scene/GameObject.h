// Game objects: name, tag, layer, active flag, a transform and a list of components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace bb {

/// Which set an object belongs to.
enum class ObjectSet : int8_t {
    Staging,     // being built by the loader; no callbacks yet
    Scene,       // the active scene
    Persistent,  // kept across scene loads
    Template,    // a prefab asset: never runs, only copied
};

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    /// Active and under active parents: only such objects get callbacks and are found.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object; enable or disable steps run at once for the affected subtree.
    void SetActive(bool active);

    Transform& GetTransform() { return *transform_; }
    const Transform& GetTransform() const { return *transform_; }
    ObjectSet Set() const { return set_; }
    /// True for objects in the running world (scene or persistent), not templates or staging.
    bool IsLive() const { return set_ == ObjectSet::Scene || set_ == ObjectSet::Persistent; }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        return out;
    }
    Component* GetComponent(const TypeInfo& type) const;

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    /// Adds a component; on a live active object its creation and enable steps run at once.
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Searches over the running world. Tag and name searches see only active objects.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class Engine;
    friend class Transform;
    friend class SceneLoader;
    friend class FileContext;
    void RefreshActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    ObjectSet set_ = ObjectSet::Staging;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && IsLive())
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (Transform* child : transform_->Children()) {
        if (T* t = child->GetGameObject().template GetComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && IsLive())
        return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (Transform* child : transform_->Children()) {
        for (T* t : child->GetGameObject().template GetComponentsInChildren<T>(includeInactive)) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->Parent()) {
        if (T* c = t->GetGameObject().template GetComponent<T>())
            return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

/// Shows or hides a scene object that scene data may leave unset; an unset one is skipped.
inline void SetActiveIfSet(const Ref<GameObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

}  // namespace bb
