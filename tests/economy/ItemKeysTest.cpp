// Item names and saved keys as stored files spell them, and the Wood-bow rule.
#include "economy/ItemKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/store/Prefs.h"

namespace bb::test {
namespace {

// Pins item names and saved keys to literal spellings, because stored files hold those strings,
// and checks that Parse undoes Name for each slot and tier. The second test walks through the rule
// that picks the bow in use from the worn keys present in the store. It needs its own in-memory
// store installed in Prefs before the first key is read.
TEST(ItemKeys, NamesAndKeysAreSpelledAsSavedAndParseBack) {
    EXPECT_EQ(Items::Name(Items::Helmet, Items::Wood), "HelmetWood");
    EXPECT_EQ(Items::Name(Items::Bow, Items::Diamond), "BowDiamond");
    EXPECT_EQ(Items::OwnedKey("ChestGold"), "ChestGoldBuyed");
    EXPECT_EQ(Items::EquippedKey(Items::Pants, Items::Stone), "PantsStoneEqd");
    EXPECT_EQ(Items::SlotEquippedKeys(Items::Boots)[Items::Iron], "BootsIronEqd");
    EXPECT_EQ(Items::BetterBowKeys().front(), "BowStoneEqd");
    EXPECT_EQ(Items::BetterBowKeys().back(), "BowDiamondEqd");

    // Collecting the names catches two pairs that share one: 5 slots times 5 tiers must leave 25
    // distinct entries.
    std::set<std::string> names;
    for (int s = 0; s < Items::SlotCount; ++s) {
        for (int t = 0; t < Items::TierCount; ++t) {
            const std::string name = Items::Name(s, t);
            names.insert(name);
            EXPECT_EQ(Items::Parse(name), (Items::Item{s, t})) << name;
        }
    }
    EXPECT_EQ(names.size(), 25u);
    for (const char* other : {"", "Helmet", "Wood", "WoodHelmet", "HelmetWoodEqd", "BowWoo",
                              "helmetwood", "Bow Wood"}) {
        EXPECT_FALSE(Items::Parse(other).has_value()) << other;
    }
}

TEST(ItemKeys, TheBowInUseIsWoodUnlessABetterBowKeyExists) {
    auto store = PrefsStore::OpenInMemory();
    Prefs::Install(store.get());
    EXPECT_EQ(Items::BowInUse(), Items::Wood);  // fresh store, nothing bought
    Prefs::SetInt("BowWoodEqd", 1);
    EXPECT_EQ(Items::BowInUse(), Items::Wood);
    Prefs::SetInt("BowGoldEqd", 1);
    EXPECT_EQ(Items::BowInUse(), Items::Gold);
    Prefs::DeleteKey("BowGoldEqd");
    Prefs::SetInt("BowStoneEqd", 0);  // presence alone counts for the bow effects
    EXPECT_EQ(Items::BowInUse(), Items::Stone);
    EXPECT_FALSE(Items::IsWorn(Items::Bow, Items::Stone));  // the views read the value
    // The store is local to this test, so Prefs has to let go of it before it is destroyed.
    Prefs::Install(nullptr);
}

}  // namespace
}  // namespace bb::test
