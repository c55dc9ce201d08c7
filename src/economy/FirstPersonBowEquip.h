// The bow held in the first-person view, in the tier of the bow in use.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

class FirstPersonBowEquip : public Behaviour {
    BB_COMPONENT(FirstPersonBowEquip, Behaviour)
  public:
    std::vector<Ref<GameObject>> Bow;  // by tier
    bool BowStoneEqd = false;
    bool BowIronEqd = false;
    bool BowGoldEqd = false;
    bool BowDiamondEqd = false;

    void Start() override;
    void OnEnable() override;

    void Equip();
};

}  // namespace bb
