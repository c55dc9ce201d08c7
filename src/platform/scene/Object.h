// Base of everything the scene runtime owns, and the handles that read as none once it is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace bb {

/// Shared between an object and every handle to it; cleared when the object is removed.
struct LifeBlock {
    bool alive = true;
};

[[noreturn]] void FailDeadReference(const char* what);

/// Something the runtime creates and destroys: a game object or a component.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return id_; }
    const std::shared_ptr<LifeBlock>& Life() const { return life_; }
    /// True once Destroy was asked for (the object lives on until the end of the frame).
    bool DestroyRequested() const { return destroyRequested_; }

  protected:
    friend class Engine;
    friend class SceneLoader;
    void MarkDead() { life_->alive = false; }
    bool destroyRequested_ = false;

  private:
    uint64_t id_;
    std::shared_ptr<LifeBlock> life_;
};

/// A handle to an object or component. Reads as none once the target has been removed,
/// so game code can keep it across frames safely. Store these in fields, never raw pointers.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target)
            life_ = target->Life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p)
            FailDeadReference(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeBlock> life_;
};

}  // namespace bb
