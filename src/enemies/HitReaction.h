// A creature's answer to an arrow: a red-white flash of its model and, while it lives, a stagger
// that holds its walk for a moment (the body's impact animation is the flinch).
#pragma once

#include <vector>

#include "platform/render/BoxModel.h"
#include "platform/scene/Engine.h"

namespace bb {

class HitReaction : public Behaviour {
    BB_COMPONENT(HitReaction, Behaviour)
  public:
    Color FlashColor{0.85f, 0.3f, 0.25f, 1};
    float FlashSeconds = 0.14f;
    /// How long a living creature stands after a hit; 0 keeps it walking.
    float StaggerSeconds = 0.3f;

    /// One hit; `alive` tells whether the creature survived it.
    void React(bool alive);
    /// The flash's strength now, 1 at the hit fading to 0.
    float FlashNow() const;

    void Start() override;
    void LateUpdate() override;

  private:
    Routine Stagger();
    void Paint(float strength);

    std::vector<Ref<BoxModel>> boxes_;
    std::vector<Color> before_;
    std::vector<bool> beforeOn_;
    float flashLeft_ = 0;
    bool painting_ = false;
    int staggers_ = 0;
};

}  // namespace bb
