// The 25 shop entries: marks from the store, the slot rules of equipping and taking off, the
// Wood-bow rule and buying, on a scene of bare entries.
#include "economy/Equipment.h"

#include <map>
#include <string>

#include "economy/ItemKeys.h"
#include "economy/SoundSwapper.h"
#include "flow/FlowTestSupport.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

/// Every item's entry with its two marks as children, all shown, as the shop shows them.
std::string EntriesScene() {
    // Builds 5 slots by 5 tiers, 25 objects. The marks are bound by paths such as "BowWood/Worn",
    // so the item names must differ from one another.
    std::string objects;
    for (int s = 0; s < Items::SlotCount; ++s) {
        for (int t = 0; t < Items::TierCount; ++t) {
            const std::string name = Items::Name(s, t);
            // The comma goes before every object but the first, which keeps the JSON list valid.
            objects += std::string(objects.empty() ? "" : ",") + R"({"name": ")" + name +
                       R"(", "components": [{"type": "Equipment", "fields": {"Cost": 10,
                       "EquipSign": ")" +
                       name + R"(/Worn", "PriceSign": ")" + name + R"(/Price"}}],
                       "children": [{"name": "Worn"}, {"name": "Price"}]})";
        }
    }
    return R"({"objects": [)" + objects + "]}";
}

class EquipmentRules : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        Build();
    }
    void Build() {
        // Build runs a second time in the restart part of the buying test, so references to the
        // old entries are dropped first.
        entries_.clear();
        auto roots = engine->Loader().BuildFromText(EntriesScene(), "entries.json");
        // Prints the engine's error with the count, so a scene that fails to build tells why.
        ASSERT_EQ(roots.size(), 25u) << engine->FatalError();
        engine->AddToScene(roots);
        for (GameObject* root : roots)
            entries_[root->Name()] = root;
        // Runs a frame before any test reads the marks.
        Frames(1);
    }
    Equipment& Entry(const std::string& item) {
        // at() throws on a misspelt item name, where operator[] would add an empty reference and
        // hide the mistake.
        return *entries_.at(item)->GetComponent<Equipment>();
    }
    bool Worn(const std::string& item) {
        // Reads the mark's own flag, so the answer does not depend on whether the entry itself is
        // shown.
        return entries_.at(item)->GetTransform().Find("Worn")->GetGameObject().ActiveSelf();
    }
    bool Priced(const std::string& item) {
        return entries_.at(item)->GetTransform().Find("Price")->GetGameObject().ActiveSelf();
    }
    /// Hides and shows the entry, as browsing past it does.
    void Reshow(const std::string& item) {
        entries_.at(item)->SetActive(false);
        entries_.at(item)->SetActive(true);
    }
    static bool Has(const std::string& key) { return Prefs::HasKey(key); }
    /// No stored 0, and at most one equipped key per slot.
    static void ExpectSlotsHold(const std::string& after) {
        for (int s = 0; s < Items::SlotCount; ++s) {
            int present = 0;
            for (const std::string& key : Items::SlotEquippedKeys(s)) {
                // Only absent keys are skipped. A key with a stored 0 is counted as present and
                // then fails the value check.
                if (!Prefs::HasKey(key))
                    continue;
                ++present;
                EXPECT_EQ(Prefs::GetInt(key), 1) << key << " after " << after;
            }
            // No key at all is allowed: it means an empty armour slot or, for bows, the Wood bow
            // in use by default.
            EXPECT_LE(present, 1) << Items::SlotWords[size_t(s)] << " after " << after;
        }
    }

    std::map<std::string, Ref<GameObject>> entries_;
};

// No key is stored, so the Wood bow's mark comes from the rule that it is in use when no better
// bow is, and it carries no price.
TEST_F(EquipmentRules, AFreshStorePricesEverythingButTheWoodBowWhichIsInUse) {
    for (int s = 0; s < Items::SlotCount; ++s) {
        for (int t = 0; t < Items::TierCount; ++t) {
            const std::string item = Items::Name(s, t);
            const bool woodBow = item == "BowWood";
            EXPECT_EQ(Priced(item), !woodBow) << item;
            EXPECT_EQ(Worn(item), woodBow) << item;
        }
    }
}

TEST_F(EquipmentRules, EveryEquipLeavesOneItemPerSlotAndTheOthersMarksWaitForAReshow) {
    // A walk over every item, twice, in an order that changes tier within each slot.
    for (int round = 0; round < 2; ++round) {
        for (int t = 0; t < Items::TierCount; ++t) {
            for (int s = 0; s < Items::SlotCount; ++s) {
                // Steps of 3 modulo 5 reach every tier once: Wood is 0, and round 0 runs 0, 3, 1,
                // 4, 2 while round 1 runs 1, 4, 2, 0, 3. Each slot therefore sees changes both up
                // and down.
                const std::string item = Items::Name(s, (t * 3 + round) % Items::TierCount);
                Entry(item).Equip();
                ExpectSlotsHold(item);
                EXPECT_EQ(Prefs::GetInt(Items::EquippedKey(item)), 1) << item;
                if (s == Items::Bow) {
                    // The bow has a second reader, BowInUse, which works out the tier from the
                    // keys and must agree with the item just equipped.
                    EXPECT_EQ(Items::BowInUse(), Items::Parse(item)->tier) << item;
                }
            }
        }
    }
    // HelmetIron over HelmetStone: the Stone entry keeps its mark until it is shown again.
    Entry("HelmetStone").Equip();
    Entry("HelmetIron").Equip();
    // The store changes at once, but the other entry reads it again only when shown, so its mark
    // is out of date until Reshow.
    EXPECT_FALSE(Has("HelmetStoneEqd"));
    EXPECT_TRUE(Worn("HelmetStone"));
    Reshow("HelmetStone");
    EXPECT_FALSE(Worn("HelmetStone"));
    EXPECT_TRUE(Worn("HelmetIron"));
}

TEST_F(EquipmentRules, BetterBowsReplaceTheWoodBowAndTakingThemOffBringsItBack) {
    // An explicit key for the Wood bow, to show that equipping a better one deletes it as well.
    Prefs::SetInt("BowWoodEqd", 1);
    Entry("BowStone").Equip();
    for (const char* key : {"BowWoodEqd", "BowIronEqd", "BowGoldEqd", "BowDiamondEqd"})
        EXPECT_FALSE(Has(key)) << key;
    EXPECT_EQ(Prefs::GetInt("BowStoneEqd"), 1);
    Reshow("BowWood");
    EXPECT_FALSE(Worn("BowWood"));

    // Gold is put on over Stone and then taken off. The slot falls back to Wood, not to the Stone
    // bow worn before it.
    Entry("BowGold").Equip();
    Entry("BowGold").Unequip();
    for (const std::string& key : Items::BetterBowKeys())
        EXPECT_FALSE(Has(key)) << key;
    // Taking off a better bow stores the Wood bow's key, although a store without any bow key
    // would also mean Wood.
    EXPECT_EQ(Prefs::GetInt("BowWoodEqd"), 1);
    EXPECT_EQ(Items::BowInUse(), Items::Wood);
    EXPECT_FALSE(Worn("BowGold"));
    Reshow("BowWood");
    EXPECT_TRUE(Worn("BowWood"));

    // Taking off the Wood bow changes nothing: it stays in use and keeps its mark.
    store->ClearOperations();
    Entry("BowWood").Unequip();
    EXPECT_TRUE(store->Operations().empty());
    EXPECT_TRUE(Worn("BowWood"));
    // The field is 0 while the mark stays on, so Equiped alone does not tell whether the Wood bow
    // is in use.
    EXPECT_EQ(Entry("BowWood").Equiped, 0);
}

TEST_F(EquipmentRules, TakingOffArmourDeletesTheWholeSlotWithoutStoringZero) {
    Entry("PantsDiamond").Equip();
    // Stored after Equip, which would otherwise have cleared it and left Unequip only one key to
    // delete.
    Prefs::SetInt("PantsWoodEqd", 1);  // a stray key the slot rule also clears
    Entry("PantsDiamond").Unequip();
    for (const std::string& key : Items::SlotEquippedKeys(Items::Pants))
        EXPECT_FALSE(Has(key)) << key;
    EXPECT_FALSE(Worn("PantsDiamond"));
    EXPECT_EQ(Entry("PantsDiamond").Equiped, 0);
}

TEST_F(EquipmentRules, BuyingOwnsAndWearsTheItemAndTakesOffTheSlotsLastOne) {
    Entry("ChestStone").Buy();
    // Drops the first purchase from the log, so front and back below belong to the second.
    store->ClearOperations();
    Entry("ChestGold").Buy();
    EXPECT_EQ(Prefs::GetInt("ChestGoldBuyed"), 1);
    EXPECT_EQ(Prefs::GetInt("ChestGoldEqd"), 1);
    EXPECT_FALSE(Has("ChestStoneEqd"));
    EXPECT_EQ(Prefs::GetInt("ChestStoneBuyed"), 1);  // ownership stays
    EXPECT_FALSE(Priced("ChestGold"));
    EXPECT_TRUE(Worn("ChestGold"));
    const auto& ops = store->Operations();
    ASSERT_FALSE(ops.empty());
    // Ownership is the first thing written, ahead of the changes to the equipped keys, and the
    // save comes after them all.
    EXPECT_EQ(ops.front(), "set ChestGoldBuyed 1");
    EXPECT_EQ(ops.back(), "save");
    // A restart reads the same state back.
    for (auto& [name, entry] : entries_)
        Destroy(entry.Get());
    // The frame lets the old entries go before Build adds new ones with the same names.
    Frames(1);
    // Only the store carries over, so the new entries must take their fields and marks from the
    // saved keys.
    Build();
    EXPECT_EQ(Entry("ChestGold").Buyed, 1);
    EXPECT_EQ(Entry("ChestGold").Equiped, 1);
    // The Stone chest is still owned, so it shows no price, but it is no longer worn.
    EXPECT_EQ(Entry("ChestStone").Equiped, 0);
    EXPECT_FALSE(Priced("ChestStone"));
}

TEST_F(EquipmentRules, EquipAndTakeOffPlayTheEntrysSounds) {
    // Both sounds start inactive, because playing one is seen here as its object becoming active.
    auto roots = engine->Loader().BuildFromText(R"({"objects": [
        {"name": "Click", "active": false}, {"name": "Clank", "active": false}]})",
                                                "sounds.json");
    engine->AddToScene(roots);
    auto* sounds = entries_.at("BootsIron")->AddComponent<SoundSwapper>();
    // The two slots are told apart by object: EquipSnd is for putting on, the first entry of Sound
    // for taking off.
    sounds->Sound = {Ref<GameObject>(roots[0])};
    sounds->EquipSnd = roots[1];
    Entry("BootsIron").Equip();
    EXPECT_TRUE(roots[1]->ActiveSelf());
    // Equipping must leave the other sound alone; otherwise the check after Unequip would prove
    // nothing.
    EXPECT_FALSE(roots[0]->ActiveSelf());
    Entry("BootsIron").Unequip();
    EXPECT_TRUE(roots[0]->ActiveSelf());
}

}  // namespace
}  // namespace bb::test
