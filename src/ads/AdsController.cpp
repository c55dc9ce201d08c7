// The ad orchestrator's single instance and its interstitial, rewarded and quit requests.
#include "ads/AdsController.h"

#include "platform/app/Application.h"

namespace bb {
namespace {
Ref<AdsController> g_this;
}

BB_REFLECT(AdsController) {
    r.Op("MY_Quit", &AdsController::MY_Quit);
}

AdsController* AdsController::This() {
    return g_this.Get();
}

void AdsController::Awake() {
    if (g_this && g_this.Get() != this) {
        // A later copy in another scene: the first one stays for the process.
        Destroy(&GetGameObject());
        return;
    }
    g_this = this;
    if (!GetTransform().Parent())
        DontDestroyOnLoad(&GetGameObject());
}

void AdsController::OnDestroy() {
    if (g_this.Get() == this)
        g_this.Reset();
}

void AdsController::MY_ShowInterstitial(std::function<void()> action) {
    if (action)
        action();
}

void AdsController::MY_ShowRewardedVideo(std::function<void()> action) {
    if (action)
        action();
}

void AdsController::MY_Quit() {
    Application::Quit();
}

}  // namespace bb
