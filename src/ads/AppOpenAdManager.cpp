// Loads the app-open ad and shows it once per return to the game.
#include "ads/AppOpenAdManager.h"

#include <string>

#include "ads/AdsController.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Log.h"

namespace bb {

// Holds one app-open ad at a time and replaces it after use. LoadAd fills `ad` from a callback,
// ShowAdIfAvailable presents it, and the dismissal or failure handler empties `ad` and calls
// LoadAd again.
BB_REFLECT(AppOpenAdManager) {
    r.Op("LoadAd", &AppOpenAdManager::LoadAd);
    r.Op("ShowAdIfAvailable", &AppOpenAdManager::ShowAdIfAvailable);
}

void AppOpenAdManager::LoadAd() {
    AdNetworks* networks = AdNetworks::Current();
    AdsController* ads = AdsController::This();
    if (!networks || !ads)
        return;
    // The load may finish after this component is gone, so the callback holds a Ref and checks it
    // instead of capturing `this`.
    Ref<AppOpenAdManager> self(this);
    networks->AdMob().LoadAppOpen(
        ads->launchId_ANDROID_ADMOB, admob::ScreenOrientation::Portrait,
        admob::AdRequest::Builder().Build(),
        [self](std::shared_ptr<admob::AppOpenAd> loaded, const admob::AdError* error) {
            AppOpenAdManager* manager = self.Get();
            if (!manager)
                return;
            if (error) {
                // `ad` keeps its value and no new load is requested here; the next one needs
                // another LoadAd call.
                Log::Info("Failed to load the ad. (reason: " + error->message + ")");
                return;
            }
            manager->ad = std::move(loaded);
        });
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!ad || isShowingAd)
        return;
    // The handlers are attached before Show(), so that events raised by the presentation find them
    // in place.
    ad->OnAdDidDismissFullScreenContent.Add(this, [this] {
        Log::Info("Closed app open ad");
        ad = nullptr;
        isShowingAd = false;
        LoadAd();
    });
    ad->OnAdFailedToPresentFullScreenContent.Add(this, [this](const admob::AdError& error) {
        Log::Info("Failed to present the ad (reason: " + error.message + ")");
        ad = nullptr;
        LoadAd();
    });
    ad->OnAdDidPresentFullScreenContent.Add(this, [this] {
        Log::Info("Displayed app open ad");
        isShowingAd = true;
    });
    ad->OnAdDidRecordImpression.Add(this, [] { Log::Info("Recorded ad impression"); });
    ad->OnPaidEvent.Add(this, [](const admob::AdValue& value) {
        // The value is in micros, millionths of the currency unit: 5000 stands for 0.005.
        Log::Info("Received paid event. (currency: " + value.currencyCode +
                  ", value: " + std::to_string(value.valueMicros));
    });
    ad->Show();
}

}  // namespace bb
