// Pictures of the first level's aim cycle, drawn offscreen: in cover, gliding out, fully drawn.
#include "BuildPaths.h"
#include "archery/ArcheryTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Assets.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UIRect.h"

namespace bb::test {
namespace {

/// Share of pixels that differ clearly between two pictures of one size.
float Changed(const Image& a, const Image& b) {
    // Both pictures must have the same size: the loops run over the first one's width and height
    // and read the second at the same places.
    int differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            differ += ColorGap(a.At(x, y), b.At(x, y)) > 24 ? 1 : 0;
    return float(differ) / float(a.width * a.height);
}

class AimPictures : public RenderTest {
  protected:
    glm::ivec2 WindowSize() const override { return {640, 360}; }
    void SetUp() override {
        RenderTest::SetUp();
        // Without an engine there is nothing to set up, and the lines below would dereference a
        // null pointer.
        if (!engine)
            return;
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
        // Keeps the preferences in memory, so the pictures do not depend on saved progress and
        // leave none behind.
        store = PrefsStore::OpenInMemory();
        Prefs::Install(store.get());
        InputSystem::Of(*engine);
        Screen::SetSize(WindowSize().x, WindowSize().y);
        engine->LoadBuildList();
        ASSERT_TRUE(engine->LoadSceneNow(Scenes::FirstLevel)) << engine->FatalError();
    }
    void TearDown() override {
        // The base class tears down first, while the preferences are still installed. They are
        // uninstalled before the store member is destroyed, so no pointer to a dead store remains.
        RenderTest::TearDown();
        Prefs::Install(nullptr);
    }
    Image Step(int frames) {
        Image img;
        for (int i = 0; i < frames; ++i) {
            // Input has to begin its frame before the picture is drawn, so that a scripted press
            // takes effect in that frame. Only the last picture is returned.
            Input::BeginFrame(1.0f / 60);
            img = Frame();
        }
        return img;
    }
    std::unique_ptr<PrefsStore> store;
};

TEST_F(AimPictures, CoverGlideAndFullDraw) {
    Image cover = Step(30);
    Keep(cover, "aim_cover");
    GameObject* button = GameObject::FindWithTag(Tags::ActionButton);
    ASSERT_NE(button, nullptr);
    ScriptedInput::Of(*engine).PointerDown(0,
                                           button->GetComponent<UIRect>()->ScreenRect().Center());
    // 24 frames are 0.4 s after the press, when the camera is still on its way out of cover.
    Image glide = Step(24);
    Keep(glide, "aim_glide");
    auto* aim = button->GetComponent<RotatingBtn>();
    for (int i = 0; i < 120 && !aim->CanShoot; ++i)
        Step(1);
    ASSERT_TRUE(aim->CanShoot);
    Image drawn = Step(2);
    Keep(drawn, "aim_drawn");
    ScriptedInput::Of(*engine).PointerUp(0);
    Image flying = Step(6);
    Keep(flying, "aim_arrow");
    EXPECT_GT(cover.Variety(), 0.3f);
    EXPECT_GT(drawn.Variety(), 0.3f);
    EXPECT_GT(Changed(cover, drawn), 0.3f) << "the view moved out of cover and zoomed in";
    // A lower bar than the one against cover, since the glide already shows part of the way to the
    // drawn view.
    EXPECT_GT(Changed(glide, drawn), 0.1f);
}

}  // namespace
}  // namespace bb::test
