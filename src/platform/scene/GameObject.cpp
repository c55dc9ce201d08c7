// Game object activity, components and the world searches.
#include "platform/scene/GameObject.h"

#include "platform/scene/Engine.h"

namespace bb {

// The transform goes straight into the component list as its first entry, without AddComponent, so
// the engine is not told of it. The list owns it; transform_ is only a pointer to it.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Set before the engine call, which receives only the parent's state. Under an inactive
    // parent, SetActive(true) changes this flag alone.
    activeSelf_ = active;
    Transform* p = transform_->Parent();
    bool parentActive = p ? p->GetGameObject().activeInHierarchy_ : true;
    if (Engine::HasCurrent()) {
        Engine::Current().ApplyActivity(*this, parentActive);
    } else {
        // With no engine, only this object's flag is updated; its children keep theirs.
        activeInHierarchy_ = activeSelf_ && parentActive;
    }
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    if (Engine::HasCurrent())
        Engine::Current().ApplyActivity(*this, parentActive);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // The first match in list order wins.
    for (auto& c : components_) {
        if (c->GetType().IsA(type))
            return c.get();
    }
    return nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set before the engine hears of the component, since its creation steps may
    // already look up siblings through it.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (Engine::HasCurrent())
        Engine::Current().OnComponentAdded(*this, *raw);
    return raw;
}

// Unlike the methods above, the searches need a current engine.
GameObject* GameObject::Find(std::string_view name) {
    return Engine::Current().FindByName(name);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return Engine::Current().FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Current().FindAllWithTag(tag);
}

}  // namespace bb
