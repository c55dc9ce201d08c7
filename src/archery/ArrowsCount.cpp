// The level's arrow supply: an allowance per creature present plus a bonus for a better bow.
#include "archery/ArrowsCount.h"

#include "archery/RotatingBtn.h"
#include "economy/ItemKeys.h"
#include "flow/SceneVocabulary.h"
#include "platform/store/Prefs.h"

namespace bb {

// Works out the level's arrows at creation and hands the total to the RotatingBtn on the same
// object. The bow bonus is added up first because the total includes it.
BB_REFLECT(ArrowsCount) {
    r.Field("Arrows", &ArrowsCount::Arrows);
    r.Field("AddByBow", &ArrowsCount::AddByBow);
    r.Field("AddByBowStone", &ArrowsCount::AddByBowStone);
    r.Field("AddByBowIron", &ArrowsCount::AddByBowIron);
    r.Field("AddByBowGold", &ArrowsCount::AddByBowGold);
    r.Field("AddByBowDiamond", &ArrowsCount::AddByBowDiamond);
    r.Field("NeedForZombie", &ArrowsCount::NeedForZombie);
    r.Field("NeedForSkeleton", &ArrowsCount::NeedForSkeleton);
    r.Field("NeedForCreeper", &ArrowsCount::NeedForCreeper);
    r.Field("NeedForPillager", &ArrowsCount::NeedForPillager);
    r.Op("AddArrowsByBow", &ArrowsCount::AddArrowsByBow);
}

namespace {
int Present(const char* tag) {
    return static_cast<int>(GameObject::FindGameObjectsWithTag(tag).size());
}
}  // namespace

void ArrowsCount::Awake() {
    AddArrowsByBow();
    // A count set beforehand is kept as it is, with no bow bonus. Otherwise, with the default
    // figures, an iron bow's key, two zombies and one creeper give 3 + 6 + 1 = 10.
    if (Arrows == 0) {
        Arrows = AddByBow + NeedForZombie * Present(Tags::Zombie) +
                 NeedForSkeleton * Present(Tags::Skeleton) +
                 NeedForCreeper * Present(Tags::Creeper) +
                 NeedForPillager * Present(Tags::Pillager);
    }
    if (auto* button = GetComponent<RotatingBtn>())
        button->Arrows = Arrows;
}

void ArrowsCount::AddArrowsByBow() {
    // Matched to the keys by position, so both lists need the same order and there may be no more
    // than four keys.
    const int bonus[4] = {AddByBowStone, AddByBowIron, AddByBowGold, AddByBowDiamond};
    const auto& keys = Items::BetterBowKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (Prefs::HasKey(keys[i]))
            AddByBow += bonus[i];
    }
}

}  // namespace bb
