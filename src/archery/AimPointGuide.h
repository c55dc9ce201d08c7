// Puts the aiming marks where an arrow released now would land, following its flight ahead.
#pragma once

#include <optional>
#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

class Camera;
class RotatingBtn;

/// On the UI object that holds the aim circle and the aim point. While either is shown, its
/// rectangle is moved each frame onto the screen point of the predicted landing spot.
class AimPointGuide : public Behaviour {
    BB_COMPONENT(AimPointGuide, Behaviour)
  public:
    /// Where the marks sit when the path meets nothing: this far along the flight.
    float FallbackDistance = 25;
    /// Longest flight followed, seconds.
    float MaxFlightTime = 3;

    void LateUpdate() override;

    struct Flight {
        std::vector<Vec3> path;  // from the launch point to `landing`
        Vec3 landing{0};
        bool hits = false;  // the arrow meets something at `landing`
    };
    /// The flight of an arrow leaving `gun` at this launch speed, up to the first thing it meets
    /// (or FallbackDistance along it when it meets nothing).
    Flight Predict(const Transform& gun, float launchSpeed) const;
    /// The world point the marks stand for, seen from `view`: the landing spot, unless something
    /// nearer lies under it on the screen; then where the arrow passes that thing's distance, so
    /// that a mark over a creature always means a hit on it.
    Vec3 MarkPoint(const Camera& view, const Flight& flight) const;
    /// The launch speed of the aim button's arrow: its impulse over the template's mass.
    static std::optional<float> LaunchSpeed(const RotatingBtn& button);

  private:
    bool AnyMarkShown() const;
};

}  // namespace bb
