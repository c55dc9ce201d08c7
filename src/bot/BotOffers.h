// The bot's answer to what stops play: a shown ad, the ad's pause panel, the no-video panel and
// the two offers of a level, pressed through the scripted pointer as a player would.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class WinChecker;

class BotOffers {
  public:
    struct Taken {
        int continues = 0;  // continue offers taken through a video
        int arrowBuys = 0;  // buy-arrows offers taken
    };

    /// A new level; with `takeContinue` the first continue offer is taken, others declined.
    void Start(bool takeContinue);
    /// Presses what the screen asks for; true while something stops play.
    bool Handle(WinChecker& checker);
    const Taken& Tally() const { return taken_; }
    /// Closes a shown ad or the ad's pause panel; true while one is up.
    bool HandleAd();

  private:
    /// Clicks a shown object by its path from a root object; false when it is not there.
    static bool Press(const std::string& path);
    bool HandleContinue(WinChecker& checker);

    bool takeContinue_ = false;
    bool continuePressed_ = false;
    double lastPress_ = -1;
    double videoWaitSince_ = -1;
    Taken taken_;
};

}  // namespace bb
