// Components and behaviours: what game code derives from, with the lifecycle callbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Routine.h"

namespace bb {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// A part of a game object. Owned by its object; lives until the object or it is destroyed.
class Component : public Object {
  public:
    using Super = Component;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }
    static void Reflect(Reflector<Component>&) {}

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Called when the component (or its copy) is created on an active object, or when its
    /// object is first shown; before any start step of the scene.
    virtual void Awake() {}
    virtual void OnDestroy() {}

    // Lifecycle bookkeeping, run by the engine.
    bool Awoken() const { return awoken_; }

  protected:
    friend class Engine;
    friend class GameObject;
    friend class FileContext;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
};

/// A component with an enabled flag and the per-frame callbacks.
class Behaviour : public Component {
    BB_COMPONENT(Behaviour, Component)
  public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Runs once, before the first per-frame call.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    /// The application went to the background (true) or came back to the front (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// Starts a routine owned by this behaviour; it runs at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    /// Calls `fn` after `delay` seconds of scaled time (unless this behaviour is destroyed first).
    void Invoke(std::function<void()> fn, float delay);
    /// Calls the bound operation `op` of this component after `delay` seconds.
    void Invoke(const std::string& op, float delay);
    /// Calls `fn` after `delay`, then every `rate` seconds of scaled time.
    void InvokeRepeating(std::function<void()> fn, float delay, float rate);
    void InvokeRepeating(const std::string& op, float delay, float rate);
    /// Cancels this behaviour's delayed and repeating calls.
    void CancelInvoke();
    bool IsInvoking() const;

    bool Started() const { return started_; }

  private:
    friend class Engine;
    bool enabled_ = true;
    bool started_ = false;
    bool registered_ = false;
    size_t slot_ = 0;  // index in the engine's behaviour list while registered
};

}  // namespace bb
