// The app-open ad: an AdMob ad kept loaded and shown when the player comes back to the game.
#pragma once

#include <memory>

#include "platform/ads/AdMobSdk.h"
#include "platform/scene/Engine.h"

namespace bb {

class AppOpenAdManager : public Behaviour {
    BB_COMPONENT(AppOpenAdManager, Behaviour)
  public:
    std::shared_ptr<admob::AppOpenAd> ad;
    bool isShowingAd = false;

    void LoadAd();
    void ShowAdIfAvailable();
    bool IsAdAvailable() const { return ad != nullptr; }
};

}  // namespace bb
