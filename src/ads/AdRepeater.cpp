// The timed ad requests of AdRepeater, counted on the orchestrator.
#include "ads/AdRepeater.h"

#include "ads/AdsController.h"

namespace bb {

BB_REFLECT(AdRepeater) {
    r.Field("secondsFirst", &AdRepeater::secondsFirst);
    r.Field("secondsRepeating", &AdRepeater::secondsRepeating);
    r.Op("_Repeate", &AdRepeater::_Repeate);
}

void AdRepeater::Start() {
    InvokeRepeating([this] { _Repeate(); }, secondsFirst, secondsRepeating);
}

void AdRepeater::_Repeate() {
    AdsController* ads = AdsController::This();
    // Without an orchestrator this tick is skipped and the count stays put.
    if (!ads)
        return;
    // Counts 0 and 1 give interstitials, 2 and 3 rewarded videos. At 4 the count restarts: 0,
    // interstitial, then 1, so the cycle stays four long.
    if (ads->nonRewardedCount < 2) {
        ads->MY_ShowInterstitial();
    } else if (ads->nonRewardedCount < 4) {
        ads->MY_ShowRewardedVideo(nullptr);
    } else {
        ads->nonRewardedCount = 0;
        ads->MY_ShowInterstitial();
    }
    ads->nonRewardedCount += 1;
}

}  // namespace bb
