// The player's worn armour and bow, shown from the equipped keys.
#include "economy/PlayerEquipment.h"

#include <string>

#include "archery/ArrowsCount.h"
#include "archery/RotatingBtn.h"
#include "archery/ShootActivator.h"
#include "economy/EquipmentStats.h"
#include "economy/ItemKeys.h"
#include "economy/WornModels.h"
#include "enemies/PlayerHit.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Log.h"

namespace bb {

// Puts the worn models on the player's body and then logs what the equipment gives in the level.
// `Equip` does the showing and runs both at creation and on each enable. `Start` launches
// `ReportInUse`, which waits a frame and gathers its numbers from other objects found by tag. The
// report reads the saved keys again and does not look at the models.
BB_REFLECT(PlayerEquipment) {
    r.Field("Helmet", &PlayerEquipment::Helmet);
    r.Field("ChestWood", &PlayerEquipment::ChestWood);
    r.Field("ChestStone", &PlayerEquipment::ChestStone);
    r.Field("ChestIron", &PlayerEquipment::ChestIron);
    r.Field("ChestGold", &PlayerEquipment::ChestGold);
    r.Field("ChestDiamond", &PlayerEquipment::ChestDiamond);
    r.Field("PantsWood", &PlayerEquipment::PantsWood);
    r.Field("PantsStone", &PlayerEquipment::PantsStone);
    r.Field("PantsIron", &PlayerEquipment::PantsIron);
    r.Field("PantsGold", &PlayerEquipment::PantsGold);
    r.Field("PantsDiamond", &PlayerEquipment::PantsDiamond);
    r.Field("BootsWood", &PlayerEquipment::BootsWood);
    r.Field("BootsStone", &PlayerEquipment::BootsStone);
    r.Field("BootsIron", &PlayerEquipment::BootsIron);
    r.Field("BootsGold", &PlayerEquipment::BootsGold);
    r.Field("BootsDiamond", &PlayerEquipment::BootsDiamond);
    r.Field("Bow", &PlayerEquipment::Bow);
    r.Field("BowStoneEqd", &PlayerEquipment::BowStoneEqd);
    r.Field("BowIronEqd", &PlayerEquipment::BowIronEqd);
    r.Field("BowGoldEqd", &PlayerEquipment::BowGoldEqd);
    r.Field("BowDiamondEqd", &PlayerEquipment::BowDiamondEqd);
    r.Op("Equip", &PlayerEquipment::Equip);
}

void PlayerEquipment::Awake() {
    // Done here and not in `Start`, because other components' start steps already rely on the
    // right pieces being shown.
    Equip();
}

void PlayerEquipment::Start() {
    StartCoroutine(ReportInUse());
}

Routine PlayerEquipment::ReportInUse() {
    co_await NextFrame();  // every start step has run: arrows counted, defence summed
    std::string line = "Equipment in use: bow ";
    line += Items::TierWords[size_t(Items::BowInUse())];
    // Each lookup below may find nothing; that part is then left out and the line is still logged.
    // With Iron in use, no tagged objects and no armour it reads "Equipment in use: bow Iron;
    // armour none".
    if (GameObject* bow = GameObject::FindWithTag(Tags::Bow)) {
        if (auto* draw = bow->GetComponentInChildren<ShootActivator>(true)) {
            draw->ChargeMultiply();
            line += " (draw speed " + EquipmentStats::NumberText(draw->ChargeSpeed) + ")";
        }
    }
    if (GameObject* button = GameObject::FindWithTag(Tags::ActionButton)) {
        const auto* supply = button->GetComponent<ArrowsCount>();
        const auto* arrows = button->GetComponent<RotatingBtn>();
        // Both components are needed, as the total comes from one and the bow's share from the
        // other.
        if (supply && arrows) {
            line += ", " + std::to_string(arrows->Arrows) + " arrows (" +
                    std::to_string(supply->AddByBow) + " for the bow)";
        }
    }
    std::string armour;
    // Stops at Boots, since the bow already opens the line.
    for (int slot = Items::Helmet; slot <= Items::Boots; ++slot) {
        for (int tier = 0; tier < Items::TierCount; ++tier) {
            // The separator goes in front of each name but the first, giving "HelmetWood,
            // ChestIron".
            if (Items::IsWorn(slot, tier))
                armour += std::string(armour.empty() ? "" : ", ") + Items::Name(slot, tier);
        }
    }
    line += "; armour " + (armour.empty() ? std::string("none") : armour);
    if (GameObject* target = GameObject::FindWithTag(Tags::TargetPlayer)) {
        if (auto* hits = target->GetComponent<PlayerHit>())
            line += " (defence " + std::to_string(hits->Defence) + ")";
    }
    Log::Info(line);
}

void PlayerEquipment::OnEnable() {
    Equip();
}

void PlayerEquipment::Equip() {
    WornModels::ShowWornTier(Helmet, Items::Helmet);
    // Rows follow the slots from Chest on and columns the tiers, so Boots, slot 3, is row 2. These
    // slots have a list of parts per tier, while the helmet has one model per tier.
    const Objects* pieces[3][Items::TierCount] = {
        {&ChestWood, &ChestStone, &ChestIron, &ChestGold, &ChestDiamond},
        {&PantsWood, &PantsStone, &PantsIron, &PantsGold, &PantsDiamond},
        {&BootsWood, &BootsStone, &BootsIron, &BootsGold, &BootsDiamond}};
    for (int slot = Items::Chest; slot <= Items::Boots; ++slot) {
        // Unworn tiers are visited too and passed false, so a piece shown earlier does not stay on
        // after a change.
        for (int tier = 0; tier < Items::TierCount; ++tier)
            WornModels::Show(*pieces[slot - Items::Chest][tier], Items::IsWorn(slot, tier));
    }
    WornModels::ShowBow(Bow, {&BowStoneEqd, &BowIronEqd, &BowGoldEqd, &BowDiamondEqd});
}

}  // namespace bb
