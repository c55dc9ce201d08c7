// The shipped episode scenes driven as a player would: walking up to things, looking at them and
// pressing E, with the kid and the day switcher reachable for the checks.
#pragma once

#include "archery/FirstPersonController.h"
#include "archery/ForCamRotate.h"
#include "archery/PlayerViewRay.h"
#include "enemies/AICharacterControl.h"
#include "flow/DayGoal.h"
#include "flow/DaySwitcher.h"
#include "flow/FlowTestSupport.h"
#include "flow/SavedKeys.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

namespace bb::test {

class EpisodeTest : public FlowTest {
  protected:
    /// Opens an episode scene and runs its first frames.
    void OpenEpisode(const std::string& scene = "GameScene") {
        Open(scene);
        Frames(2);
    }
    GameObject& Player() { return *GameObject::Find("FPSController"); }
    FirstPersonController& Walker() { return *Player().GetComponent<FirstPersonController>(); }
    PlayerViewRay& View() { return *Player().GetComponent<PlayerViewRay>(); }
    GameObject& Kid() { return *GameObject::Find("Kid"); }
    AICharacterControl& KidAi() { return *Kid().GetComponent<AICharacterControl>(); }
    DaySwitcher& Days() {
        return *GameObject::FindWithTag("GameManager")->GetComponent<DaySwitcher>();
    }
    DayGoal& Goal() { return *GameObject::FindWithTag("GameManager")->GetComponent<DayGoal>(); }
    GameObject* Under(const std::string& path) {
        Transform* t = GameObject::FindWithTag("GameManager")->GetTransform().Find(path);
        return t ? &t->GetGameObject() : nullptr;
    }
    bool Shown(const std::string& path) {
        GameObject* o = Under(path);
        return o && o->ActiveInHierarchy();
    }
    /// The world object at a scene path ("Things/Toy 1").
    GameObject& At(const std::string& path) {
        GameObject* root = GameObject::Find(path.substr(0, path.find('/')));
        EXPECT_NE(root, nullptr) << path;
        if (path.find('/') == std::string::npos)
            return *root;
        Transform* t = root->GetTransform().Find(path.substr(path.find('/') + 1));
        EXPECT_NE(t, nullptr) << path;
        return t->GetGameObject();
    }

    /// Puts the player on the floor at (x, z) and turns the view at `point`.
    void StandAndLook(float x, float z, const Vec3& point) {
        Transform& body = Player().GetTransform();
        body.SetPosition(Vec3(x, 0.95f, z));
        LookAt(point);
        Frames(2);
    }
    void LookAt(const Vec3& point) {
        Transform& body = Player().GetTransform();
        Transform& eye = *body.Find("FirstPersonCharacter");
        Vec3 to = point - eye.Position();
        const float yaw = glm::degrees(std::atan2(to.x, to.z));
        const float pitch = -glm::degrees(std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)));
        MouseLook& look = Walker().m_MouseLook;
        look.m_CharacterTargetRot = Math::Euler(0, yaw, 0);
        look.m_CameraTargetRot = Math::Euler(pitch, 0, 0);
        body.SetRotation(look.m_CharacterTargetRot);
        eye.SetLocalRotation(look.m_CameraTargetRot);
        // Under touch controls the drag rig owns the yaw.
        if (auto* rig = Player().GetComponent<ForCamRotate>()) {
            rig->_RotatingY = -yaw;
            rig->_RotatingX = pitch;
        }
    }
    Vec3 Where(const std::string& path) { return At(path).GetTransform().Position(); }
    /// Sends the kid straight to `point` (as its run for it would) from where it stands now.
    void KidRunsTo(const std::string& point) {
        KidAi().StopCoroutineNextWay();
        KidAi().SetTarget(&At(point));
    }
    void WarpKid(const Vec3& to) { KidAi().agent()->Warp(to); }
};

}  // namespace bb::test
