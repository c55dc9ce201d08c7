// What the walking player looks at within reach: the action prompt, picking up, carrying,
// throwing and putting down objects, and using doors.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class PlayerViewRay : public Behaviour {
    BB_COMPONENT(PlayerViewRay, Behaviour)
  public:
    int IgnoreRaycast = 0;  // layers the view ray passes through
    float Range = 2;
    Ref<GameObject> Ray;           // the ray runs from here along its forward direction
    Ref<GameObject> ActionButton;  // the prompt: "HintE" on desktop, the touch action button
    Ref<GameObject> PutButton;
    Ref<GameObject> Controls;
    Ref<GameObject> GrabPoint;
    Ref<GameObject> ThrowPoint;
    Ref<GameObject> DropPoint;
    Ref<GameObject> Player;
    bool throwing = false;     // a throwable is in reach now
    Ref<GameObject> Throwing;  // the throwable in reach, or the one carried
    Ref<GameObject> ActionObject;
    bool actionObject = false;
    float ThrowForce = 5;
    bool Grabed = false;
    RoutineHandle ThrowTimer;

    void Start() override;
    void Update() override;

    /// The action: picks up the throwable in reach, then uses the usable object in reach.
    void OnPointerDown();
    /// Throws the carried object now and cancels a pending delayed throw.
    void ThrowClick();
    /// Throws the carried object half a second from now.
    void ThrowTimerStart();
    void Put();
    void GrabThrowing();
    void Throw();
    void CheckNDoAction();

  private:
    Routine ThrowDelay();
    void ShowPutButton(bool shown);
    void ShowPrompt(bool shown);
    bool PromptShown() const;

    bool desktop_ = false;
    bool timerStarted_ = false;
};

}  // namespace bb
