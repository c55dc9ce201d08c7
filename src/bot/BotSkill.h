// How well the playing bot plays: every number that sets one skill apart from another.
#pragma once

#include <string>
#include <string_view>

namespace bb {

struct BotSkill {
    std::string name;
    /// True: judges sight from where the eye will stand once turned, and shoots head, body,
    /// limbs in turn, remembering misses. False: knows only what is on screen from the current
    /// view, and aims at the middle of the body.
    bool seesAll = true;
    /// Aims ahead of a moving target by the arrow's flight time.
    bool leads = true;
    /// Seconds in cover after a shot before the next press (on top of the reaction).
    double coverPause = 0.4;
    /// Seconds back in cover after an arrow strikes while out (the aim is put down); 0 stays out.
    double hurtPause = 0;
    /// The player's health at or under which a strike makes it duck.
    int hurtBelow = 100;
    /// Without sight of everything: a zombie on its way out or a creeper on its way in comes
    /// before any other target, the one nearest its goal first.
    bool runnersFirst = false;
    /// Seconds from a target showing (with the bot ready) to the press, drawn in this range.
    double reactionMin = 0;
    double reactionMax = 0;
    /// Fastest turn of the view, degrees a second; 0 for no limit.
    float turnRate = 0;
    /// Seconds the hand takes to close most of the way to its aim (a first-order lag).
    float handLag = 0;
    /// Aim error of a shot: root-mean-square angle, degrees, from the point the bot means to hit.
    float aimSpread = 0;
    /// How close (degrees) and how long (seconds) the aim must stay on its point before the
    /// release; only for skills with a hand lag, the expert settles in screen pixels.
    float steadyWithin = 0.5f;
    double steadyFor = 0.25;
    /// Seconds aiming at one target after which the aim is given up (with sight of everything)
    /// or the arrow let go wherever it points (without).
    double patience = 6;
    /// Seconds a target may stay hidden mid-aim before the aim is given up.
    double hiddenGrace = 0.5;
    /// Without sight of everything: seconds in cover with nothing on screen before stepping out
    /// to look, how long to look around, and how fast the view pans meanwhile (degrees a second).
    double lookAfter = 1.5;
    double lookFor = 5;
    float panRate = 45;
    /// Largest pan either side of the level's first heading, degrees.
    float panReach = 60;

    /// Perfect aim and sight: finds out whether a level can be won at all.
    static const BotSkill& Expert();
    /// A first-time player: slow to react, a hand-speed turn, a spread of aim, no lead.
    static const BotSkill& Novice();
    /// The skill called `name`, or none.
    static const BotSkill* Named(std::string_view name);
    /// "expert, novice": for messages.
    static std::string Names();
};

}  // namespace bb
