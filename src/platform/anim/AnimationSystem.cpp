// The per-frame animation pass.
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"

namespace bb {

// Keeps a list of animators per engine and evaluates the live, enabled ones once in each
// AfterUpdate. Of returns the engine's system or adds one, so an animator can register without any
// earlier set-up.
AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<AnimationSystem>())
        return *s;
    return static_cast<AnimationSystem&>(*engine.AddSystem(std::make_unique<AnimationSystem>()));
}

void AnimationSystem::Register(Animator& animator) {
    animators_.push_back(Ref<Animator>(&animator));
}

void AnimationSystem::AfterUpdate(float dt) {
    // Events may create animators (appended, updated from next frame) or remove them.
    const size_t count = animators_.size();
    bool gone = false;
    // Indexing, not iterators: an animator registered during Evaluate may make the vector
    // reallocate.
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].Get();
        if (!a) {
            gone = true;
            continue;
        }
        if (a->IsActiveAndEnabled())
            a->Evaluate(dt);
    }
    // Dead entries are erased only after the loop, so the indices above stay valid.
    if (gone) {
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                        [](const Ref<Animator>& a) { return !a; }),
                         animators_.end());
    }
}

}  // namespace bb
