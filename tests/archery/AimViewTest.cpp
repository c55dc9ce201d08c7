// While the bow is drawn the view stays clear: no UI over the aim point wherever the player
// aims, and the first-person bow kept low in the corner.
#include <algorithm>

#include "archery/ArcheryTestSupport.h"
#include "archery/ForCamRotate.h"
#include "enemies/AICharacterControl.h"
#include "enemies/Enderman.h"
#include "flow/LevelTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/physics/Physics.h"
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

class CancelButtonView : public AimView, public ::testing::WithParamInterface<int> {};

// Towers and archers stand high and far, so they fill the top of a level view; whatever is low
// and near at the sides is the player's own cover and the ground in front of it.
TEST_P(CancelButtonView, HidesNoCreatureOfTheLevelAnywhereInTheTurnOnAnyScreenShape) {
    Open(Scenes::LevelScene(GetParam()));
    ASSERT_TRUE(PressUntilDrawn());
    Frames(30);  // settled at the aiming position and zoom
    // Where each creature stands and walks to, from its feet to its head.
    struct Spot {
        std::string creature;
        Vec3 at;
    };
    std::vector<Spot> spots;
    auto body = [&](const std::string& who, Vec3 feet) {
        for (float up : {0.2f, 0.9f, 1.6f})
            spots.push_back({who, feet + Vec3(0, up, 0)});
    };
    for (const auto& object : engine->Objects()) {
        const auto* ai = object->GetComponent<AICharacterControl>();
        if (!object->CompareTag(Tags::Enemy) && !object->GetComponent<Enderman>())
            continue;
        body(object->Name(), object->GetTransform().Position());
        for (const Ref<GameObject>& waypoint :
             ai ? ai->Waypoints : std::vector<Ref<GameObject>>{}) {
            if (!waypoint)
                continue;
            // Waypoints stand on the ground or a little above it: the feet go on the ground.
            Vec3 feet = waypoint->GetTransform().Position();
            RaycastHit ground;
            if (Physics::Raycast(feet + Vec3(0, 1, 0), Vec3(0, -1, 0), 3, ground,
                                 Physics::AllLayers, QueryTriggers::Ignore))
                feet = ground.point;
            body(object->Name(), feet);
        }
    }
    ASSERT_FALSE(spots.empty());
    auto& rig = *GameObject::FindWithTag(Tags::CameraTP)->GetComponent<ForCamRotate>();
    const UIRect& cancel = *Button().CancelShootBtn->GetComponent<UIRect>();
    const struct Shape {
        const char* name;
        int width, height;
    } shapes[] = {{"16:9", 1280, 720}, {"4:3 tablet", 1024, 768}, {"19.5:9 phone", 2340, 1080}};
    for (const Shape& shape : shapes) {
        Screen::SetSize(shape.width, shape.height);
        for (float turn = rig.HorizontalMin; turn <= rig.HorizontalMax + 0.01f; turn += 5) {
            rig._RotatingY = turn;
            rig.SetPitch(0);
            Frames(1);
            const Camera& view = *Camera::Main();
            const Rect button = cancel.ScreenRect();
            const Vec3 eye = view.GetTransform().Position();
            for (const Spot& spot : spots) {
                if (glm::length(Vec2(spot.at.x - eye.x, spot.at.z - eye.z)) < 4)
                    continue;  // upon the player: in the way of everything
                const Vec3 p = view.WorldToScreenPoint(spot.at);
                EXPECT_FALSE(p.z > 0 && button.Contains(Vec2(p)))
                    << shape.name << ", turned " << turn << ": the cancel button hides "
                    << spot.creature << " at " << spot.at.x << ", " << spot.at.y << ", "
                    << spot.at.z;
            }
        }
    }
    Screen::SetSize(1280, 720);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, CancelButtonView, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace bb::test
