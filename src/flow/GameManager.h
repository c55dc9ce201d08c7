// The screen flow of a scene: level start, balance display, pause, restart, next level, menu
// panels.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace bb {

class GameManager : public Behaviour {
    BB_COMPONENT(GameManager, Behaviour)
  public:
    Ref<GameObject> Loading;
    Ref<GameObject> Equipment;
    Ref<GameObject> Settings;
    Ref<Text> CameraSens;
    Ref<GameObject> SensSlider;
    float looksens = 0;
    Ref<GameObject> pauseMenu;
    Ref<GameObject> Controls;
    Ref<GameObject> Player;
    Ref<GameObject> FPSController;
    Ref<GameObject> StartButton;
    bool paused = false;
    Ref<GameObject> Shop;
    Ref<GameObject> PlayerMenu;
    int LevelIndex = 1;
    std::vector<Ref<Text>> Money;
    int money = 0;
    int AdIndex = 1;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void MoneyUpd();
    void ShowAd();
    void StartClick();
    void NextLevel();
    void Restart();
    void ToMenu();
    void Exit();
    void ShopOn();
    void ShopOff();
    void SettingsOn();
    void SettingsOff();
    /// The sensitivity slider moved: it applies and is stored at once.
    void SensChanged();
    void MoreGamesAndroid();
    void MoreGamesIOS();
    void Pause();
    void Resume();

  private:
    Routine startDelay();
    Routine NextLevelDelay();
    Routine restartDelay();
    /// The first-person controller of `FPSController` when it uses desktop controls.
    class FirstPersonController* DesktopController() const;
    class FirstPersonController* Controller() const;
    class Slider* SensitivitySlider() const;
};

}  // namespace bb
