// The aiming arc from the bow's predicted flight, redrawn every frame while an arrow is nocked.
#include "archery/TrajectoryPreview.h"

#include <algorithm>

#include "archery/ArrowFlight.h"
#include "archery/RotatingBtn.h"
#include "flow/SceneVocabulary.h"
#include "platform/app/Settings.h"
#include "platform/render/ParticleBurst.h"

namespace bb {

BB_REFLECT(TrajectoryPreview) {
    r.Field("Dots", &TrajectoryPreview::Dots);
    r.Field("StepsPerDot", &TrajectoryPreview::StepsPerDot);
    r.Field("LookAhead", &TrajectoryPreview::LookAhead);
    r.Field("DotSize", &TrajectoryPreview::DotSize);
    r.Field("EndSize", &TrajectoryPreview::EndSize);
    r.Field("DotColor", &TrajectoryPreview::DotColor);
    r.Field("EndColor", &TrajectoryPreview::EndColor);
}

namespace {
// The first metre would fill the view with dots right in front of the bow.
constexpr float kClearOfTheBow = 2.0f;

const RotatingBtn* DrawnBow() {
    GameObject* holder = GameObject::FindWithTag(Tags::ActionButton);
    const auto* bow = holder ? holder->GetComponent<RotatingBtn>() : nullptr;
    if (!bow || !bow->Bow || !bow->Bow->ActiveInHierarchy())
        return nullptr;
    // Between the shot and the return to cover the bow is empty.
    return GameObject::FindWithTag(Tags::BowArrow) ? bow : nullptr;
}
}  // namespace

void TrajectoryPreview::LateUpdate() {
    const RotatingBtn* bow = Settings::Current().GetBool(kSetting) ? DrawnBow() : nullptr;
    shown_ = bow != nullptr;
    if (!Dots)
        return;
    if (!bow) {
        Dots->PlaceStill({}, DotSize, DotColor);
        return;
    }
    const ArrowFlightPath path = ArrowFlight::FromBow(*bow, LookAhead);
    end_ = path.end;
    std::vector<Vec3> dots;
    const Vec3 start = path.points.empty() ? end_ : path.points.front();
    const int every = std::max(1, StepsPerDot);
    for (size_t i = every; i + 1 < path.points.size(); i += every) {
        if (Math::Distance(path.points[i], start) >= kClearOfTheBow)
            dots.push_back(path.points[i]);
    }
    Dots->PlaceStill(dots, DotSize, DotColor);
    if (path.hit)
        Dots->PlaceStill({end_}, EndSize, EndColor, true);  // where the arrow would stop
}

}  // namespace bb
