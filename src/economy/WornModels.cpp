// Switching the prepared item models on and off from the equipped keys.
#include "economy/WornModels.h"

#include "economy/ItemKeys.h"

namespace bb::WornModels {
namespace {
// Turns the saved worn state into visible models, with lists indexed by tier and short lists
// tolerated. ShowWornTier mirrors the keys directly, while ShowBow also remembers past finds
// through the caller's flags.
void SetShown(const std::vector<Ref<GameObject>>& objects, size_t i, bool shown) {
    if (i < objects.size())
        SetActiveIfSet(objects[i], shown);
}
}  // namespace

void Show(const std::vector<Ref<GameObject>>& objects, bool shown) {
    for (const Ref<GameObject>& object : objects)
        SetActiveIfSet(object, shown);
}

void ShowWornTier(const std::vector<Ref<GameObject>>& objects, int slot) {
    for (int tier = 0; tier < Items::TierCount; ++tier)
        SetShown(objects, size_t(tier), Items::IsWorn(slot, tier));
}

void ShowBow(const std::vector<Ref<GameObject>>& bows, const BowFlags& found) {
    SetShown(bows, Items::Wood, Items::IsWorn(Items::Bow, Items::Wood));
    bool any = false;
    for (int tier = Items::Stone; tier < Items::TierCount; ++tier) {
        // The flags start at Stone, so tier 1 uses entry 0. Each pointer must be valid, since it
        // is read even for a bow that is not worn.
        bool* flag = found[size_t(tier - 1)];
        const bool worn = Items::IsWorn(Items::Bow, tier);
        if (worn)
            *flag = true;
        SetShown(bows, size_t(tier), worn);
        any = any || *flag;
    }
    // This overrides the first line's hiding of Wood when no flag is set.
    if (!any)
        SetShown(bows, Items::Wood, true);
}

}  // namespace bb::WornModels
