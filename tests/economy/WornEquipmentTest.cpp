// Worn items as models: on the menu character, on the player's body and bow in a level (where
// the shown pieces are the defence), and the shop's click sounds in turn.
#include "archery/ArcheryTestSupport.h"
#include "archery/ArrowDamage.h"
#include "archery/Player.h"
#include "economy/FirstPersonBowEquip.h"
#include "economy/ItemKeys.h"
#include "economy/MenuEquipment.h"
#include "economy/PlayerEquipment.h"
#include "economy/SoundSwapper.h"
#include "enemies/PlayerHit.h"
#include "flow/SceneVocabulary.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Probe.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

// These tests write worn items into the preferences as integer keys, open a scene and read back
// which tier models are active. The menu character, the player's body and the first-person bow are
// separate components fed by the same keys, so the tests compare them through one helper that
// turns a list of models into tier numbers. Keys go in before the scene opens; a view that is
// already open is refreshed through Equip(). Armour is also checked by its effect, with an enemy
// arrow placed on the player. The shop sound test stands apart: it builds its own engine and reads
// the probe journal.
class WornEquipment : public ArcheryTest {
  protected:
    // Sets one tier's key for each slot, the bow included, and leaves the keys of the other tiers
    // as they were. The tests call it before Open, so the scene starts with the keys in place.
    void WearSet(int tier) {
        for (int slot = 0; slot < Items::SlotCount; ++slot)
            Prefs::SetInt(Items::EquippedKey(slot, tier), 1);
    }
    /// Tiers shown among a view's objects of one slot.
    static std::vector<int> ShownTiers(const std::vector<Ref<GameObject>>& byTier) {
        std::vector<int> shown;
        // The position in the list is the tier number. An empty entry is skipped without moving
        // the later ones, so a list with a model active at index 2 gives {2} even if index 1 is
        // empty.
        for (size_t t = 0; t < byTier.size(); ++t) {
            if (byTier[t] && byTier[t]->ActiveSelf())
                shown.push_back(int(t));
        }
        return shown;
    }
    PlayerEquipment& Body() {
        return *GameObject::FindWithTag(Tags::Player)->GetComponent<PlayerEquipment>();
    }
    FirstPersonBowEquip& FirstPersonBow() {
        return *GameObject::FindWithTag(Tags::Bow)->GetComponent<FirstPersonBowEquip>();
    }
    MenuEquipment& Character() {
        return *GameObject::Find("Equipment")->GetComponent<MenuEquipment>();
    }
    PlayerHit& Hits() {
        return *GameObject::FindWithTag(Tags::TargetPlayer)->GetComponent<PlayerHit>();
    }
    /// An enemy arrow of `damage` reaching the aiming player; the health lost.
    int ArrowHit(int damage) {
        auto* player = GameObject::FindWithTag(Tags::Player)->GetComponent<Player>();
        const int before = player->HP;
        // Set again on each call, so whatever an earlier arrow did to the flag cannot decide
        // whether this one counts.
        Hits().CanHited = true;
        GameObject* arrow = engine->CreateObject("EnemyArrow");
        arrow->SetTag(Tags::ArrowEnemy);
        // The arrow starts on top of the hit object, so no flight or aim is involved. The overlap
        // alone has to cause the hit.
        arrow->GetTransform().SetPosition(Hits().GetTransform().Position());
        arrow->AddComponent<BoxCollider>()->SetIsTrigger(true);
        arrow->AddComponent<ArrowDamage>()->Damage = damage;
        // The contact is handled while frames run, so health is read after them. The arrow is then
        // destroyed so that it cannot take part in a later call's measurement.
        Frames(2);
        Destroy(arrow);
        return before - player->HP;
    }
};

// With no keys set the two kinds of slot differ: armour lists come back empty, while the bow lists
// still show tier 0. A player is thus never seen without a bow.
TEST_F(WornEquipment, AFreshStoreShowsNoArmourAndTheWoodBowEverywhere) {
    Open("Menu");
    MenuEquipment& menu = Character();
    for (const auto* slot : {&menu.Helmet, &menu.Chest, &menu.Pants, &menu.Boots})
        EXPECT_TRUE(ShownTiers(*slot).empty());
    EXPECT_EQ(ShownTiers(menu.Bow), std::vector<int>{0});

    Open("GameScene 2");
    PlayerEquipment& body = Body();
    EXPECT_TRUE(ShownTiers(body.Helmet).empty());
    // These lists hold the parts of one piece in one tier, so the numbers from ShownTiers would be
    // part indexes here. That does not matter while the expected result is empty.
    for (const auto* parts : {&body.ChestWood, &body.PantsGold, &body.BootsDiamond})
        EXPECT_TRUE(ShownTiers(*parts).empty());
    EXPECT_EQ(ShownTiers(body.Bow), std::vector<int>{0});
    EXPECT_EQ(ShownTiers(FirstPersonBow().Bow), std::vector<int>{0});
    EXPECT_EQ(Hits().Defence, 0);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag(Tags::Armor).empty());
}

TEST_F(WornEquipment, TheMenuCharacterWearsAFullDiamondSet) {
    WearSet(Items::Diamond);
    Open("Menu");
    MenuEquipment& menu = Character();
    // Comparing with a one-element list also rules out a second tier showing underneath, such as
    // the default bow left on beside the diamond one.
    for (const auto* slot : {&menu.Helmet, &menu.Chest, &menu.Pants, &menu.Boots, &menu.Bow})
        EXPECT_EQ(ShownTiers(*slot), std::vector<int>{Items::Diamond});
}

TEST_F(WornEquipment, AGoldSetInALevelShowsEveryPartAndIsTheDefence) {
    WearSet(Items::Gold);
    Prefs::SetInt("ChestIronEqd", 0);  // a stray 0 is not worn
    Open("GameScene 2");
    PlayerEquipment& body = Body();
    EXPECT_EQ(ShownTiers(body.Helmet), std::vector<int>{Items::Gold});
    // Helmet and Bow are indexed by tier, but chest, pants and boots have a separate list of parts
    // for each tier. Every part of the gold lists has to be on, as a single missing one would
    // leave a gap in the model.
    const std::vector<Ref<GameObject>>* gold[] = {&body.ChestGold, &body.PantsGold,
                                                  &body.BootsGold};
    for (const auto* parts : gold) {
        for (const Ref<GameObject>& part : *parts)
            EXPECT_TRUE(part->ActiveSelf()) << part->Name();
    }
    // ChestIron is the list whose key holds the stray 0. The other two have no key set, so both
    // forms of "not worn" are covered.
    for (const auto* parts : {&body.ChestIron, &body.ChestDiamond, &body.PantsWood}) {
        for (const Ref<GameObject>& part : *parts)
            EXPECT_FALSE(part->ActiveSelf()) << part->Name();
    }
    EXPECT_EQ(ShownTiers(body.Bow), std::vector<int>{Items::Gold});
    EXPECT_EQ(ShownTiers(FirstPersonBow().Bow), std::vector<int>{Items::Gold});
    // The pieces add up to 10, the figure that the two arrows below are measured against.
    EXPECT_EQ(Hits().Defence, 2 + 3 + 3 + 2);
    // Damage equal to the defence still costs 1 health, not 0. Above it the defence is subtracted:
    // 15 - 10 = 5.
    EXPECT_EQ(ArrowHit(10), 1);
    EXPECT_EQ(ArrowHit(15), 5);
}

TEST_F(WornEquipment, TheBowRuleFollowsTheKeysAsTheyChange) {
    Prefs::SetInt("BowDiamondEqd", 1);  // no "BowWoodEqd" at all
    Open("GameScene 2");
    FirstPersonBowEquip& bow = FirstPersonBow();
    EXPECT_EQ(ShownTiers(bow.Bow), std::vector<int>{Items::Diamond});
    // Taken off in the shop: the better keys go and the Wood bow's is set.
    Prefs::DeleteKey("BowDiamondEqd");
    Prefs::SetInt("BowWoodEqd", 1);
    // The keys changed while the scene was open, so the view is told to read them again. Exactly
    // one bow may remain, which means the diamond model has to be switched off as well as the wood
    // one switched on.
    bow.Equip();
    EXPECT_EQ(ShownTiers(bow.Bow), std::vector<int>{Items::Wood});
}

TEST(SoundSwapperTurns, FourClicksPlayTheThreeSoundsInTurnThenTheFirstAgain) {
    Engine engine;
    // Each sound object holds a probe labelled with its name: a replay is a hide and a show.
    auto roots = engine.Loader().BuildFromText(R"({"objects": [
        {"name": "Shop", "components": [{"type": "SoundSwapper",
          "fields": {"Sound": ["Shop/A", "Shop/B", "Shop/C"]}}],
         "children": [
           {"name": "A", "components": [{"type": "Probe", "fields": {"label": "A"}}]},
           {"name": "B", "components": [{"type": "Probe", "fields": {"label": "B"}}]},
           {"name": "C", "components": [{"type": "Probe", "fields": {"label": "C"}}]}]}]})",
                                               "sounds.json");
    ASSERT_EQ(roots.size(), 1u);
    engine.AddToScene(roots);
    auto* sounds = roots[0]->GetComponent<SoundSwapper>();
    // Bringing the objects into the scene can write probe entries of its own. Clearing the journal
    // here leaves just those caused by the clicks.
    Journal().clear();
    for (int i = 0; i < 4; ++i)
        sounds->SoundSwap();
    std::vector<std::string> shown;
    // An entry has the form label, colon, event, so "A:enable" yields "A". Hides are passed over,
    // which leaves the order in which sounds were started.
    for (const std::string& entry : Journal()) {
        if (entry.ends_with(":enable"))
            shown.push_back(entry.substr(0, entry.find(':')));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "C", "A"}));
    sounds->Sound.clear();
    // The index goes back to 0 together with the emptied list, so the call below meets an empty
    // list and not also a leftover position.
    sounds->SoundIndex = 0;
    Journal().clear();
    sounds->SoundSwap();  // nothing to play: nothing happens
    EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace bb::test
