// The seam to the advertising networks: one engine system that hands out the three SDKs.
// The desktop build installs the simulated networks; a phone build would install its real SDKs
// behind the same calls.
#pragma once

#include "platform/ads/AdMobSdk.h"
#include "platform/ads/AppLovinSdk.h"
#include "platform/ads/KavraSdk.h"
#include "platform/scene/Engine.h"

namespace bb {

class AdNetworks : public EngineSystem {
  public:
    /// The networks of the current engine, or nullptr in a run that has none.
    static AdNetworks* Current();

    virtual admob::Sdk& AdMob() = 0;
    virtual applovin::Sdk& AppLovin() = 0;
    virtual kavra::Sdk& Kavra() = 0;
};

}  // namespace bb
