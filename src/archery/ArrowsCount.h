// The level's arrow supply: an allowance per creature present plus a bonus for a better bow.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class ArrowsCount : public Behaviour {
    BB_COMPONENT(ArrowsCount, Behaviour)
  public:
    int Arrows = 0;  // 0: computed from the creatures present
    int AddByBow = 0;
    int AddByBowStone = 2;
    int AddByBowIron = 3;
    int AddByBowGold = 6;
    int AddByBowDiamond = 10;
    int NeedForZombie = 3;
    int NeedForSkeleton = 3;
    int NeedForCreeper = 1;
    int NeedForPillager = 4;

    /// Runs at creation, so the aim button shows the count from its first frame.
    void Awake() override;
    void AddArrowsByBow();
};

}  // namespace bb
