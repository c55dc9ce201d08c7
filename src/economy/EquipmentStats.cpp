// Stats of the selected items against the worn ones, with coloured, arrowed differences.
#include "economy/EquipmentStats.h"

#include <cmath>
#include <cstdio>

#include "archery/ShootActivator.h"
#include "economy/CompareNumbres.h"
#include "economy/ItemKeys.h"
#include "enemies/Armor.h"
#include "enemies/ThirdPersonCharacter.h"
#include "platform/store/Prefs.h"

namespace bb {

// Fills the stats panel for the items selected in the shop. Each update finds the active shop
// entry, takes its figures from the scene's components, looks up the worn item in the saved keys
// and writes the value beside its signed difference. Start refreshes everything, and so does
// Equipment after equipping an item. The selected figures live in the fields Damage, Speed and
// Defence, so a comparison must run after they are set.
BB_REFLECT(EquipmentStats) {
    r.Field("Bows", &EquipmentStats::Bows);
    r.Field("BowDamageSource", &EquipmentStats::BowDamageSource);
    r.Field("BowSpeedSource", &EquipmentStats::BowSpeedSource);
    r.Field("Damage", &EquipmentStats::Damage);
    r.Field("Speed", &EquipmentStats::Speed);
    r.Field("BowDamage", &EquipmentStats::BowDamage);
    r.Field("BowSpeed", &EquipmentStats::BowSpeed);
    r.Field("BowDamageCompare", &EquipmentStats::BowDamageCompare);
    r.Field("BowSpeedCompare", &EquipmentStats::BowSpeedCompare);
    r.Field("HelmetsShop", &EquipmentStats::HelmetsShop);
    r.Field("ChestShop", &EquipmentStats::ChestShop);
    r.Field("PantsShop", &EquipmentStats::PantsShop);
    r.Field("BootsShop", &EquipmentStats::BootsShop);
    r.Field("HelmetsEquipment", &EquipmentStats::HelmetsEquipment);
    r.Field("ChestEquipment", &EquipmentStats::ChestEquipment);
    r.Field("PantsEquipment", &EquipmentStats::PantsEquipment);
    r.Field("BootsEquipment", &EquipmentStats::BootsEquipment);
    r.Field("Defence", &EquipmentStats::Defence);
    r.Field("HelmetDefence", &EquipmentStats::HelmetDefence);
    r.Field("ChestDefence", &EquipmentStats::ChestDefence);
    r.Field("PantsDefence", &EquipmentStats::PantsDefence);
    r.Field("BootsDefence", &EquipmentStats::BootsDefence);
    r.Field("HelmetDefenceCompare", &EquipmentStats::HelmetDefenceCompare);
    r.Field("ChestDefenceCompare", &EquipmentStats::ChestDefenceCompare);
    r.Field("PantsDefenceCompare", &EquipmentStats::PantsDefenceCompare);
    r.Field("BootsDefenceCompare", &EquipmentStats::BootsDefenceCompare);
    r.Op("AllStatsUpd", &EquipmentStats::AllStatsUpd);
    r.Op("BowStatsUpdate", &EquipmentStats::BowStatsUpdate);
    r.Op("CompareNumbersBowUpd", &EquipmentStats::CompareNumbersBowUpd);
    r.Op("HelmetStatUpdate", &EquipmentStats::HelmetStatUpdate);
    r.Op("ChestStatUpdate", &EquipmentStats::ChestStatUpdate);
    r.Op("PantsStatUpdate", &EquipmentStats::PantsStatUpdate);
    r.Op("BootsStatUpdate", &EquipmentStats::BootsStatUpdate);
}

namespace {

void SetText(const Ref<Text>& label, const std::string& text) {
    if (label)
        label->SetText(text);
}

/// Green with the arrow up for a gain, red with it down for a loss, blank for none.
void StyleCompare(const Ref<Text>& label, float difference) {
    if (!label)
        return;
    auto* look = label->GetComponent<CompareNumbres>();
    // An exact test is enough: when the selected item is also the worn one, both figures come from
    // the same source and cancel to 0. DifferenceText tests the same way, so text and arrow vanish
    // together.
    if (difference == 0) {
        label->SetText("");
        if (look)
            SetActiveIfSet(look->Arrow, false);
        return;
    }
    // A label without a CompareNumbres keeps its text and its own colour, with no arrow to turn.
    if (!look)
        return;
    const Color colour = difference > 0 ? look->ColorGreen : look->ColorRed;
    label->color = colour;
    if (look->Arrow) {
        look->Arrow->SetActive(true);
        if (auto* image = look->Arrow->GetComponent<Image>())
            image->color = colour;
        // The angles are half a turn apart, so one picture serves for both directions.
        look->Arrow->GetTransform().SetEulerAngles({0, 0, difference > 0 ? 90.0f : 270.0f});
    }
}

// Gives -1 when nothing in the slot is worn. The loop runs on after a match, so if several keys
// were set the highest tier would win.
int WornTier(int slot) {
    int worn = -1;
    for (int tier = 0; tier < Items::TierCount; ++tier) {
        const std::string& key = Items::SlotEquippedKeys(slot)[size_t(tier)];
        if (Prefs::HasKey(key) && Prefs::GetInt(key) == 1)
            worn = tier;
    }
    return worn;
}

// A missing object or one without Armor counts as 0, which lets an empty slot be compared like any
// other.
float DefenseOf(const Ref<GameObject>& object) {
    const Armor* armor = object ? object->GetComponent<Armor>() : nullptr;
    return armor ? float(armor->Defense) : 0.0f;
}

}  // namespace

// Whole values lose their decimals and others get two: 3 becomes "3" and 1.5 becomes "1.50".
std::string EquipmentStats::NumberText(float value) {
    char text[32];
    if (std::fmod(value, 1.0f) == 0)
        std::snprintf(text, sizeof text, "%.0f", double(value));
    else
        std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

// Only a gain needs a sign added, as a loss brings its own minus from NumberText: 0.5 gives
// "+0.50" and -2 gives "-2".
std::string EquipmentStats::DifferenceText(float difference) {
    if (difference == 0)
        return "";
    return (difference > 0 ? "+" : "") + NumberText(difference);
}

void EquipmentStats::Start() {
    AllStatsUpd();
}

// The four armour updates share the field Defence, each overwriting it, so every one writes its
// labels before the next begins. Afterwards the field holds the figure for the boots.
void EquipmentStats::AllStatsUpd() {
    BowStatsUpdate();
    HelmetStatUpdate();
    ChestStatUpdate();
    PantsStatUpdate();
    BootsStatUpdate();
}

// Both figures start at 1, which is the Wood bow's value and also what remains if a source is not
// set. The tier must lie between Wood and Diamond, as it indexes the tables unchecked.
void EquipmentStats::BowNumbers(int tier, float& damage, float& speed) const {
    damage = 1;
    speed = 1;
    if (tier == Items::Wood)
        return;
    if (const auto* body =
            BowDamageSource ? BowDamageSource->GetComponent<ThirdPersonCharacter>() : nullptr) {
        const float factors[] = {body->DamageMultiplierStone, body->DamageMultiplierIron,
                                 body->DamageMultiplierGold, body->DamageMultiplierDiamond};
        // The table starts at Stone, so the tier is shifted by one: Iron, tier 2, reads entry 1.
        damage = factors[tier - 1];
    }
    if (const auto* bow = BowSpeedSource
                              ? BowSpeedSource->GetComponentInChildren<ShootActivator>(true)
                              : nullptr) {
        const float multipliers[] = {bow->ChargeMultiplierStone, bow->ChargeMultiplierIron,
                                     bow->ChargeMultiplierGold, bow->ChargeMultiplierDiamond};
        // Speed is the inverse of the charge multiplier, so a smaller multiplier shows as a faster
        // bow: 0.5 gives a speed of 2. The multiplier must not be 0.
        speed = 1 / multipliers[tier - 1];
    }
}

// Takes the bow from the name of the active entry; if several are active the last one counts, and
// if none is, the previous figures stay.
void EquipmentStats::BowStatsUpdate() {
    for (const Ref<GameObject>& bow : Bows) {
        if (!bow || !bow->ActiveSelf())
            continue;
        const std::optional<Items::Item> item = Items::Parse(bow->Name());
        if (item && item->slot == Items::Bow)
            BowNumbers(item->tier, Damage, Speed);
    }
    SetText(BowDamage, NumberText(Damage));
    SetText(BowSpeed, NumberText(Speed));
    CompareNumbersBowUpd();
}

// The search starts at Stone because the initial 1 and 1 already stand for the Wood bow, so no
// better bow's key means a comparison with Wood. A selected damage of 2 against a worn 1.5 shows
// "+0.50".
void EquipmentStats::CompareNumbersBowUpd() {
    float wornDamage = 1;
    float wornSpeed = 1;
    for (int tier = Items::Stone; tier < Items::TierCount; ++tier) {
        const std::string& key = Items::SlotEquippedKeys(Items::Bow)[size_t(tier)];
        if (Prefs::HasKey(key) && Prefs::GetInt(key) == 1)
            BowNumbers(tier, wornDamage, wornSpeed);
    }
    const float dd = Damage - wornDamage;
    const float ds = Speed - wornSpeed;
    SetText(BowDamageCompare, DifferenceText(dd));
    SetText(BowSpeedCompare, DifferenceText(ds));
    StyleCompare(BowDamageCompare, dd);
    StyleCompare(BowSpeedCompare, ds);
}

void EquipmentStats::ArmourStatUpdate(int slot, const Objects& shop, const Objects& equipment,
                                      const Ref<Text>& value, const Ref<Text>& compare) {
    for (const Ref<GameObject>& selected : shop) {
        if (!selected || !selected->ActiveSelf())
            continue;
        for (const Ref<GameObject>& piece : equipment) {
            // The shop entry only tells which item is selected; its defence comes from the
            // equipment piece of the same name, so the two lists need not share an order.
            if (piece && piece->Name() == selected->Name())
                Defence = DefenseOf(piece);
        }
    }
    SetText(value, NumberText(Defence));
    float worn = 0;
    // Here the worn tier is used as an index, so the equipment list must run from the lowest tier
    // to the highest. With nothing worn, or a list too short for the tier, the worn defence stays
    // 0 and the whole value shows as a gain: 5 gives "+5", while 5 against a worn 3 gives "+2".
    if (int tier = WornTier(slot); tier >= 0 && size_t(tier) < equipment.size())
        worn = DefenseOf(equipment[size_t(tier)]);
    const float d = Defence - worn;
    SetText(compare, DifferenceText(d));
    StyleCompare(compare, d);
}

void EquipmentStats::HelmetStatUpdate() {
    ArmourStatUpdate(Items::Helmet, HelmetsShop, HelmetsEquipment, HelmetDefence,
                     HelmetDefenceCompare);
}
void EquipmentStats::ChestStatUpdate() {
    ArmourStatUpdate(Items::Chest, ChestShop, ChestEquipment, ChestDefence, ChestDefenceCompare);
}
void EquipmentStats::PantsStatUpdate() {
    ArmourStatUpdate(Items::Pants, PantsShop, PantsEquipment, PantsDefence, PantsDefenceCompare);
}
void EquipmentStats::BootsStatUpdate() {
    ArmourStatUpdate(Items::Boots, BootsShop, BootsEquipment, BootsDefence, BootsDefenceCompare);
}

}  // namespace bb
