// Advances every enabled animator once per frame and keeps the shared clip data.
#pragma once

#include <vector>

#include "platform/anim/AnimationLibrary.h"
#include "platform/scene/Engine.h"

namespace bb {

class Animator;

class AnimationSystem : public EngineSystem {
  public:
    /// The engine's animation system, added on first use.
    static AnimationSystem& Of(Engine& engine);

    /// Runs after Update and the routines, by scaled time: time scale 0 freezes animation.
    void AfterUpdate(float dt) override;
    /// Every animator registers itself once, when it wakes; removed ones drop out by themselves.
    void Register(Animator& animator);
    AnimationLibrary& Library() { return library_; }
    size_t AnimatorCount() const { return animators_.size(); }

  private:
    std::vector<Ref<Animator>> animators_;
    AnimationLibrary library_;
};

}  // namespace bb
