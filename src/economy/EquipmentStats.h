// The shop's stats panel: each slot's selected item, its number and how it compares with the
// item worn now (damage and draw speed for bows, defence for armour).
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace bb {

/// Sits on the menu's object tagged "GameManager". Bow numbers come from the tuned multipliers
/// of a creature body and of the first-person bow, armour numbers from prepared `Armor` objects.
class EquipmentStats : public Behaviour {
    BB_COMPONENT(EquipmentStats, Behaviour)
  public:
    using Objects = std::vector<Ref<GameObject>>;
    Objects Bows;                     // the shop's bow entries; the shown one is selected
    Ref<GameObject> BowDamageSource;  // carries a ThirdPersonCharacter
    Ref<GameObject> BowSpeedSource;   // carries (or holds below it) a ShootActivator
    float Damage = 0;
    float Speed = 0;
    Ref<Text> BowDamage, BowSpeed;
    Ref<Text> BowDamageCompare, BowSpeedCompare;
    Objects HelmetsShop, ChestShop, PantsShop, BootsShop;
    Objects HelmetsEquipment, ChestEquipment, PantsEquipment, BootsEquipment;  // by tier, Armor
    float Defence = 0;
    Ref<Text> HelmetDefence, ChestDefence, PantsDefence, BootsDefence;
    Ref<Text> HelmetDefenceCompare, ChestDefenceCompare, PantsDefenceCompare, BootsDefenceCompare;

    void Start() override;

    void AllStatsUpd();
    void BowStatsUpdate();
    void CompareNumbersBowUpd();
    void HelmetStatUpdate();
    void ChestStatUpdate();
    void PantsStatUpdate();
    void BootsStatUpdate();

    /// No decimals for a whole number, else two: "2", "1.20", "-0.75".
    static std::string NumberText(float value);
    /// "+" before a gain; a loss keeps its minus sign; nothing for no change.
    static std::string DifferenceText(float difference);

  private:
    /// Damage factor and draw speed of a bow tier by the tuned sources.
    void BowNumbers(int tier, float& damage, float& speed) const;
    void ArmourStatUpdate(int slot, const Objects& shop, const Objects& equipment,
                          const Ref<Text>& value, const Ref<Text>& compare);
};

}  // namespace bb
