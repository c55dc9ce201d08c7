// While the bow is drawn the view stays clear: no UI over the aim point wherever the player
// aims, and the first-person bow kept low in the corner.
#include <algorithm>

#include "archery/ArcheryTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/render/BoxModel.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace bb::test {
namespace {

class AimView : public ArcheryTest {
  protected:
    GameObject& AimPoint() { return *Button().AimPoint; }
    /// The screen box that the first-person bow's model covers now.
    Rect BowOnScreen() {
        const Camera& view = *Camera::Main();
        Vec2 lo(1e9f), hi(-1e9f);
        Visit(Button().Bow->GetTransform(), [&](const Vec3& corner) {
            const Vec3 p = view.WorldToScreenPoint(corner);
            lo = glm::min(lo, Vec2(p));
            hi = glm::max(hi, Vec2(p));
        });
        return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    template <class Fn>
    static void Visit(Transform& t, Fn&& corner) {
        if (const auto* model = t.GetGameObject().GetComponent<BoxModel>()) {
            for (const ModelBox& box : model->boxes) {
                const Mat4 m = t.LocalToWorldMatrix() * box.LocalMatrix();
                for (int i = 0; i < 8; ++i) {
                    const Vec4 c(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f,
                                 1);
                    corner(Vec3(m * c));
                }
            }
        }
        for (Transform* child : t.Children())
            Visit(*child, corner);
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    }
};

TEST_F(AimView, NoUiCoversTheAimPointAnywhereTheBowCanAim) {
    Open(Scenes::FirstLevel);  // with the tutorial hint up
    ASSERT_TRUE(PressUntilDrawn());
    const Vec2 finger = AimButtonCentre();
    // Drags across the whole turn and tilt range of the camera rig.
    for (float dx : {-400.f, -150.f, 0.f, 150.f, 400.f}) {
        for (float dy : {-300.f, 0.f, 300.f}) {
            SCOPED_TRACE(testing::Message() << dx << ", " << dy);
            Script().PointerMove(0, finger + Vec2(dx, dy));
            Frames(2);
            ASSERT_TRUE(AimPoint().ActiveInHierarchy());
            const Rect mark = AimPoint().GetComponent<UIRect>()->ScreenRect();
            for (const UIDrawItem& item : EventSystem::Current().DrawList()) {
                const GameObject& g = item.graphic->GetGameObject();
                if (&g == &AimPoint() || item.color.a < 0.2f)
                    continue;
                EXPECT_FALSE(Overlap(item.rect, mark)) << g.Name() << " covers the aim point";
            }
            Script().PointerMove(0, finger);
            Frames(2);
        }
    }
}

TEST_F(AimView, TheDrawnBowKeepsToTheLowerRightCorner) {
    Open(Scenes::FirstLevel);
    ASSERT_TRUE(PressUntilDrawn());
    Frames(30);  // settled at the aiming position and zoom
    const Rect bow = BowOnScreen();
    const Vec2 screen = Screen::Size();
    EXPECT_GT(bow.x, screen.x * 0.6f) << "reaches into the middle of the view";
    EXPECT_LT(bow.y + bow.height, screen.y * 0.4f) << "stands too high";
    EXPECT_FALSE(bow.Contains(AimPoint().GetComponent<UIRect>()->ScreenRect().Center()));
}

}  // namespace
}  // namespace bb::test
