// What the shop sells reaches the levels: from the menu's shop to level 2, the bought bow's
// extra arrows and faster draw, and the worn armour's defence against an enemy arrow; and the
// same from an empty store through the executable, a player's whole path.
#include "archery/ArcheryTestSupport.h"
#include "archery/ArrowDamage.h"
#include "archery/Player.h"
#include "enemies/PlayerHit.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SavedKeys.h"
#include "flow/SceneVocabulary.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "support/BlockbowRun.h"

#include <fstream>

namespace bb::test {
namespace {

const std::string kShop = "GameManager/UI/ShopScreen/Shop";

class ShopToLevel : public ArcheryTest {
  protected:
    /// From the menu: the shop, `clicks` on its rows, back, and PLAY into the saved level.
    void ShopThenPlay(const std::vector<std::string>& clicks) {
        FlowTest::Open("Menu");
        Frames(1);
        Click("GameManager/UI/PlayerMenu/ShopButton");
        for (const std::string& click : clicks)
            Click(kShop + "/Rows/" + click);
        Click(kShop + "/Back");
        Click("GameManager/UI/PlayerMenu/StartButton");
        for (int i = 0; i < 120 && SceneName() == "Menu"; ++i)
            Frames(1);
        Frames(2);
    }
    /// Frames from pressing aim until the shot is armed.
    int DrawFrames() {
        PressAim();
        int frames = 0;
        while (!Button().CanShoot && frames < 600) {
            Frames(1);
            ++frames;
        }
        ReleaseAim();
        Frames(1);
        return frames;
    }
    /// The body-shot damage of the level's first enemy, after the bow's factor.
    float BodyDamage() {
        const auto enemies = GameObject::FindGameObjectsWithTag(Tags::Enemy);
        EXPECT_FALSE(enemies.empty());
        return enemies.empty() ? 0 : enemies[0]->GetComponent<ThirdPersonCharacter>()->BodyDamage;
    }
    Animator& BowAnimator() {
        return *GameObject::FindWithTag(Tags::Bow)->GetComponentInChildren<Animator>(true);
    }
    PlayerHit& Hits() {
        return *GameObject::FindWithTag(Tags::TargetPlayer)->GetComponent<PlayerHit>();
    }
};

TEST_F(ShopToLevel, ABoughtStoneBowBringsTwoMoreArrowsDrawsFasterAndHitsHarderInTheNextLevel) {
    Open("GameScene 2");
    const int woodArrows = Button().Arrows;
    const float woodDamage = BodyDamage();
    const int woodDraw = DrawFrames();
    EXPECT_FLOAT_EQ(BowAnimator().Speed(), 1.0f);

    Prefs::SetInt(Keys::GlobalMoney, 310);
    Prefs::SetInt(Keys::LevelIndex, 2);
    LogCapture log;
    ShopThenPlay({"Bow/TapRight", "Bow/Buy"});
    ASSERT_EQ(SceneName(), "GameScene 2");
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 10);
    EXPECT_EQ(Button().Arrows, woodArrows + 2);
    EXPECT_EQ(ArrowsText(), std::to_string(woodArrows + 2));
    EXPECT_FLOAT_EQ(BodyDamage(), woodDamage * 1.05f);
    const int stoneDraw = DrawFrames();
    EXPECT_NEAR(BowAnimator().Speed(), 1 / 0.98f, 1e-4f);
    EXPECT_LE(stoneDraw, woodDraw);
    EXPECT_TRUE(log.Contains("Equipment in use: bow Stone (draw speed 1.02), " +
                             std::to_string(woodArrows + 2) +
                             " arrows (2 for the bow); armour none (defence 0)"));
}

TEST_F(ShopToLevel, AWornIronHelmetAndChestTakeFiveOffAnEnemyArrowOfTen) {
    Prefs::SetInt(Keys::GlobalMoney, 1050);
    Prefs::SetInt(Keys::LevelIndex, 2);
    // Iron is three to the left of Wood, or two to the right.
    ShopThenPlay({"Helmet/TapLeft", "Helmet/TapLeft", "Helmet/TapLeft", "Helmet/Buy",
                  "Chest/TapRight", "Chest/TapRight", "Chest/Buy"});
    ASSERT_EQ(SceneName(), "GameScene 2");
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 0);
    EXPECT_EQ(Hits().Defence, 2 + 3);
    auto* player = GameObject::FindWithTag(Tags::Player)->GetComponent<Player>();
    Hits().CanHited = true;
    GameObject* arrow = engine->CreateObject("EnemyArrow");
    arrow->SetTag(Tags::ArrowEnemy);
    arrow->GetTransform().SetPosition(Hits().GetTransform().Position());
    arrow->AddComponent<BoxCollider>()->SetIsTrigger(true);
    arrow->AddComponent<ArrowDamage>()->Damage = 10;
    Frames(2);
    EXPECT_EQ(player->HP, 95);
}

/// The text between `before` and the next `after` on the level's equipment line.
std::string Figure(const std::string& output, const std::string& before, const std::string& after) {
    const size_t line = output.find("Equipment in use: ");
    if (line == std::string::npos)
        return "";
    const size_t end = output.find('\n', line);
    const std::string text = output.substr(line, end == std::string::npos ? end : end - line);
    const size_t from = text.find(before);
    if (from == std::string::npos)
        return "";
    const size_t start = from + before.size();
    return text.substr(start, text.find(after, start) - start);
}

TEST(ShopRun, FromAnEmptyStoreWinLevelOneBuyTheStoneBowAndPlayLevelTwoWithIt) {
    BlockbowRun wood("shop-wood");
    const RunResult baseline = wood.Run("--headless --verbose --scene 'GameScene 2' --frames 5");
    ASSERT_EQ(baseline.code, 0) << baseline.output;

    BlockbowRun run("shop-run");
    const RunResult won = run.Run("--headless --autoplay --levels 1 --seed 3");
    ASSERT_EQ(won.code, 0) << won.output;
    ASSERT_NE(won.output.find("level 1: won"), std::string::npos) << won.output;
    {
        std::ofstream script(run.Dir() / "shop.input");
        // The won tutorial level opens the shop tour; this player skips it and shops alone.
        script << "at 5 click \"GameManager/UI/ShopTutorial/TutorFirst/Skip\"\n"
                  "at 8 click ShopButton\n"
                  "at 10 click \"GameManager/UI/ShopScreen/Shop/Rows/Bow/TapRight\"\n"
                  "at 15 click \"GameManager/UI/ShopScreen/Shop/Rows/Bow/Buy\"\n"
                  "at 20 click \"GameManager/UI/ShopScreen/Shop/Back\"\n"
                  "at 25 click StartButton\n"
                  "at 90 quit\n";
    }
    const RunResult played = run.Run("--headless --verbose --scene Menu --input '" +
                                     (run.Dir() / "shop.input").string() + "'");
    ASSERT_EQ(played.code, 0) << played.output;
    ASSERT_NE(played.output.find("scene 'GameScene 2' loaded"), std::string::npos) << played.output;

    EXPECT_EQ(Figure(baseline.output, "bow ", " "), "Wood");
    EXPECT_EQ(Figure(played.output, "bow ", " "), "Stone");
    EXPECT_EQ(Figure(baseline.output, "(draw speed ", ")"), "1");
    EXPECT_EQ(Figure(played.output, "(draw speed ", ")"), "1.02");
    const int woodArrows = std::stoi(Figure(baseline.output, "), ", " arrows"));
    EXPECT_EQ(std::stoi(Figure(played.output, "), ", " arrows")), woodArrows + 2) << played.output;
    EXPECT_EQ(Figure(played.output, "arrows (", " for"), "2");
}

}  // namespace
}  // namespace bb::test
