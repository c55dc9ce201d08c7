// A usable object in the walking scenes; a door opens and closes, the exit door refuses while the
// house's borders are up.
#include "archery/ActionObject.h"

#include "flow/SceneVocabulary.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"

namespace bb {

BB_REFLECT(ActionObject) {
    r.Field("m_Animator", &ActionObject::m_Animator);
    r.Field("open", &ActionObject::open);
    r.Field("Door", &ActionObject::Door);
    r.Field("ExitDoor", &ActionObject::ExitDoor);
    r.Field("LinkedObject", &ActionObject::LinkedObject);
    r.Op("DoSmthng", &ActionObject::DoSmthng);
    r.Op("OpenCloseDoor", &ActionObject::OpenCloseDoor);
}

namespace {
constexpr const char* kOpen = "Open";

bool BordersUp() {
    GameObject* house = GameObject::FindWithTag(Tags::HousePlayer);
    Transform* borders = house ? house->GetTransform().Find(Paths::Borders) : nullptr;
    return borders && borders->GetGameObject().ActiveInHierarchy();
}

void ShowExitClosed() {
    GameObject* hints = GameObject::FindWithTag(Tags::Hints);
    if (Transform* hint = hints ? hints->GetTransform().Find(Paths::ExitClose) : nullptr)
        hint->GetGameObject().SetActive(true);
}
}  // namespace

GameObject& ActionObject::Linked() {
    return LinkedObject ? *LinkedObject : GetGameObject();
}

void ActionObject::FollowOpen(GameObject& linked, bool isOpen) {
    if (m_Animator)
        m_Animator->SetBool(kOpen, isOpen);
    // A shut door blocks again: the collider that opening switched off comes back with it.
    if (auto* collider = linked.GetComponent<Collider>())
        collider->SetEnabled(!isOpen);
}

void ActionObject::Start() {
    if (!Door)
        return;
    GameObject& linked = Linked();
    if (auto* state = linked.GetComponent<ActionObject>())
        FollowOpen(linked, state->open);
}

void ActionObject::DoSmthng() {
    if (Door)
        OpenCloseDoor();
}

void ActionObject::OpenCloseDoor() {
    if (ExitDoor && BordersUp()) {
        ShowExitClosed();
        return;
    }
    GameObject& linked = Linked();
    auto* state = linked.GetComponent<ActionObject>();
    if (!state)
        return;
    state->open = !state->open;
    FollowOpen(linked, state->open);
}

}  // namespace bb
