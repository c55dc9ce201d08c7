// The first-person bow model, shown from the equipped bow keys.
#include "economy/FirstPersonBowEquip.h"

#include "economy/WornModels.h"

namespace bb {

// Hands the bow models and the flags of the four better tiers to `WornModels::ShowBow`, at start
// and again whenever the component is enabled.
BB_REFLECT(FirstPersonBowEquip) {
    r.Field("Bow", &FirstPersonBowEquip::Bow);
    r.Field("BowStoneEqd", &FirstPersonBowEquip::BowStoneEqd);
    r.Field("BowIronEqd", &FirstPersonBowEquip::BowIronEqd);
    r.Field("BowGoldEqd", &FirstPersonBowEquip::BowGoldEqd);
    r.Field("BowDiamondEqd", &FirstPersonBowEquip::BowDiamondEqd);
    r.Op("Equip", &FirstPersonBowEquip::Equip);
}

void FirstPersonBowEquip::Start() {
    Equip();
}

void FirstPersonBowEquip::OnEnable() {
    Equip();
}

void FirstPersonBowEquip::Equip() {
    // The flags go by address in tier order, Stone to Diamond; Wood has none.
    WornModels::ShowBow(Bow, {&BowStoneEqd, &BowIronEqd, &BowGoldEqd, &BowDiamondEqd});
}

}  // namespace bb
