// A usable object in the walking scenes; a door opens and closes, the exit door refuses while the
// house's borders are up.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class Animator;

class ActionObject : public Behaviour {
    BB_COMPONENT(ActionObject, Behaviour)
  public:
    Ref<Animator> m_Animator;  // bool "Open"
    bool open = false;         // read on the linked object's component
    bool Door = false;
    bool ExitDoor = false;
    /// Carries the open flag and the collider the door switches; unset means this object.
    Ref<GameObject> LinkedObject;

    /// A door's linked collider starts as its open flag says: switched off while open.
    void Start() override;
    /// Use: a door opens or closes; other usable objects do nothing.
    void DoSmthng();
    void OpenCloseDoor();

  private:
    GameObject& Linked();
    void FollowOpen(GameObject& linked, bool open);
};

}  // namespace bb
