// The shipped panels fit the screen from a 4:3 tablet to a 2.4:1 phone, and button labels keep
// to one line.
#include "flow/FlowTestSupport.h"
#include "flow/LossCause.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace bb::test {
namespace {

// Lays the panels out at several screen sizes and measures what they draw, using the event
// system's draw list for the rectangles and the real font for line breaks. ExpectFits does the
// measuring for one panel; the first test feeds it each listed panel at each size. The second test
// skips the screens and measures the loss texts directly against the width of their labels.
class PanelFit : public FlowTest {
  protected:
    // The screen size is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override {
        Screen::SetSize(1280, 720);
        FlowTest::TearDown();
    }
    // The root counts as being under itself, so a graphic on the panel object is measured too.
    static bool Under(const GameObject& object, const GameObject& root) {
        for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
            if (&t->GetGameObject() == &root)
                return true;
        }
        return false;
    }
    // A label usually sits on a child of its button, hence the search through the parents as well
    // as the object.
    static bool InButton(const GameObject& object) {
        for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
            if (t->GetGameObject().GetComponent<Button>())
                return true;
        }
        return false;
    }
    /// Everything `panel` draws lies on the screen, and its button labels take one line.
    void ExpectFits(GameObject& panel, TextRenderer& font) {
        const Vec2 screen = Screen::Size();
        int drawn = 0;
        for (const UIDrawItem& item : EventSystem::Of(*engine).DrawList()) {
            GameObject& object = item.graphic->GetGameObject();
            if (!Under(object, panel) || item.color.a <= 0)
                continue;
            ++drawn;
            const Rect& r = item.rect;
            // One pixel of slack absorbs rounding. On a 960x720 screen a rectangle may span from
            // -1 to 961 across and from -1 to 721 down.
            EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= screen.x + 1 &&
                        r.y + r.height <= screen.y + 1)
                << object.GetTransform().Path() << " reaches past the screen's edge";
            // The cast gives null for graphics that are not text; these need only the edge check
            // above.
            auto* label = dynamic_cast<Text*>(item.graphic);
            if (!label || !InButton(object) || label->text.empty())
                continue;
            // The rectangle is in screen pixels but the font size is in canvas units, so the size
            // is scaled before measuring. At a factor of 1.5, a size of 20 is measured as 30
            // against the pixel width.
            const float scale = object.GetComponent<UIRect>()->ScaleFactor();
            const auto lines =
                font.Lines(label->text, float(label->fontSize) * scale, label->bold, r.width);
            EXPECT_EQ(lines.size(), 1u)
                << object.GetTransform().Path() << " '" << label->text << "' wraps";
        }
        // Without this check a panel that never appeared would pass, as there would be nothing to
        // measure.
        EXPECT_GT(drawn, 0) << panel.GetTransform().Path() << " draws nothing";
    }
};

TEST_F(PanelFit, EveryPanelFitsFromFourThreeToTwoPointFourToOne) {
    TextRenderer font;
    std::string error;
    ASSERT_TRUE(font.Load(error)) << error;
    struct Screenful {
        const char* scene;
        std::vector<const char*> panels;  // paths from the scene's roots
    };
    const std::vector<Screenful> screens = {
        {"GameScene 1",
         {"GameManager/UI/PausePanel", "GameManager/UI/Settings", "GameManager/UI/BuyArrows",
          "GameManager/UI/ChanceContinue", "GameManager/UI/WinScreen", "GameManager/UI/LoseScreen",
          "GameManager/UI/Loading", "AdsController/PanelPause", "AdsController/PanelAdsNotLoaded"}},
        {"Menu",
         {"GameManager/UI/PlayerMenu", "GameManager/UI/Settings", "GameManager/UI/ShopScreen/Shop",
          "GameManager/UI/ShopTutorial/TutorFirst",
          "GameManager/UI/ShopTutorial/ShopTutor/StartTutor", "GameManager/UI/LevelList/Panel",
          "GameManager/UI/LevelList/Done"}},
        {"GameScene", {"GameManager/UI/PausePanel", "GameManager/UI/Settings"}},
        {"Launch", {"Launch/UI/VersionScreen", "Launch/UI/RewardScreen"}},
    };
    // The width-to-height ratios are 1.33, 1.78, 2.22, 2.4 and again 2.22, the last at a higher
    // resolution to exercise the scaling.
    const Vec2 sizes[] = {{960, 720}, {1280, 720}, {1600, 720}, {1728, 720}, {2400, 1080}};
    for (const Screenful& screen : screens) {
        for (Vec2 size : sizes) {
            SCOPED_TRACE(std::string(screen.scene) + " at " + std::to_string(int(size.x)) + "x" +
                         std::to_string(int(size.y)));
            Screen::SetSize(int(size.x), int(size.y));
            for (const char* path : screen.panels) {
                SCOPED_TRACE(path);
                // The scene is opened anew for each panel, after the size is set, so it starts at
                // that size and without the previous panel showing.
                Open(screen.scene);
                Frames(1);
                // Splits the path at its first slash, because the root is found by name and the
                // rest by a search below it. "GameManager/UI/Settings" gives "GameManager" and,
                // skipping the slash, "UI/Settings".
                std::string root(path, std::string(path).find('/'));
                GameObject* top = GameObject::Find(root);
                ASSERT_NE(top, nullptr);
                Transform* found =
                    top->GetTransform().Find(std::string(path).substr(root.size() + 1));
                ASSERT_NE(found, nullptr);
                // A panel draws only if its parents are active too, so the whole chain up to the
                // root is switched on.
                for (Transform* t = found; t; t = t->Parent())
                    t->GetGameObject().SetActive(true);
                Frames(1);
                ExpectFits(found->GetGameObject(), font);
                // The ads' panels outlive the scene.
                found->GetGameObject().SetActive(false);
            }
        }
    }
}

// The continue offer and the lose screen say what ended the level in a line, and the offer what
// a video gives in another, whatever the cause.
TEST_F(PanelFit, TheLossLinesKeepToOneLineForEveryCause) {
    TextRenderer font;
    std::string error;
    ASSERT_TRUE(font.Load(error)) << error;
    Open("GameScene 1");
    Frames(1);
    // A cause added to the enum has to be added here as well, or its texts go unmeasured.
    const LossCause causes[] = {LossCause::Unknown,      LossCause::ZombieEscaped,
                                LossCause::ZombieStrike, LossCause::CreeperBlast,
                                LossCause::Shot,         LossCause::EndermanStrike};
    for (const char* path : {"UI/ChanceContinue/Window/Cause", "UI/ChanceContinue/Window/Offer",
                             "UI/LoseScreen/Window/Cause"}) {
        SCOPED_TRACE(path);
        Transform* found = GameObject::Find("GameManager")->GetTransform().Find(path);
        ASSERT_NE(found, nullptr);
        auto* label = found->GetGameObject().GetComponent<Text>();
        auto* texts = found->GetGameObject().GetComponent<CauseText>();
        ASSERT_TRUE(label && texts);
        // Width and font size are both taken unscaled here, so they compare directly and no screen
        // factor is needed.
        const float width = found->GetGameObject().GetComponent<UIRect>()->sizeDelta.x;
        for (LossCause cause : causes) {
            // Asking the component for the text covers all six causes on each of the three labels
            // without playing a loss.
            const std::string& text = texts->TextFor(cause);
            EXPECT_EQ(font.Lines(text, float(label->fontSize), label->bold, width).size(), 1u)
                << "'" << text << "' wraps";
        }
    }
}

}  // namespace
}  // namespace bb::test
