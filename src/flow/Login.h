// The first-launch scene's choice between the version screen and the daily reward screen.
#pragma once

#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace bb {

/// At creation: the version screen on the very first launch and on the first launch of a new
/// version, else the reward screen. It moves on to the menu only through the reward screen,
/// whose own start does so once today's reward has been taken.
class Login : public Behaviour {
    BB_COMPONENT(Login, Behaviour)
  public:
    int VeryFirstLogin = 0;
    Ref<GameObject> VersionScreen;
    Ref<GameObject> RewardScreen;
    std::string LastVersion;
    std::string CurrentVersion;
    Ref<Text> VersionText;  // "v. " and the version

    void Awake() override;

    void VersionScreenOn();
    void VersionScreenOff();
};

/// Shows the application's version, with no prefix, on its own object's label.
class VersionText : public Behaviour {
    BB_COMPONENT(VersionText, Behaviour)
  public:
    void Awake() override;
};

}  // namespace bb
