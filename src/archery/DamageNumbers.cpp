// Damage numbers: copies of a label kept over their world point, rising and fading out.
#include "archery/DamageNumbers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/SceneVocabulary.h"
#include "platform/app/Settings.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace bb {

// Shows the damage of a hit as a label that follows its world point on screen. Report filters the
// hit and finds the level's component, Show copies the template and records the number, and
// LateUpdate then ages, removes and repositions the numbers. The list stays in order of creation,
// which lets Show drop the oldest from the front.
BB_REFLECT(DamageNumbers) {
    r.Field("Template", &DamageNumbers::Template);
    r.Field("Lifetime", &DamageNumbers::Lifetime);
    r.Field("Rise", &DamageNumbers::Rise);
    r.Field("BodyColor", &DamageNumbers::BodyColor);
    r.Field("HeadColor", &DamageNumbers::HeadColor);
    r.Field("FontSize", &DamageNumbers::FontSize);
    r.Field("HeadFontSize", &DamageNumbers::HeadFontSize);
}

namespace {
constexpr size_t kMostShown = 12;
constexpr float kShadowAlpha = 0.65f;

Text* FaceOf(GameObject& label) {
    Transform* face = label.GetTransform().Find("Face");
    return face ? face->GetGameObject().GetComponent<Text>() : nullptr;
}
}  // namespace

void DamageNumbers::Report(const Vec3& point, float damage, bool head) {
    if (damage <= 0 || !Settings::Current().GetBool(kSetting))
        return;
    // The component has to sit on the GameManager object or below it; otherwise the hit shows
    // nothing.
    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    if (auto* numbers = hub ? hub->GetComponentInChildren<DamageNumbers>() : nullptr)
        numbers->Show(point, damage, head);
}

void DamageNumbers::Show(const Vec3& point, float damage, bool head) {
    if (!Template)
        return;
    // Makes room before adding, so the list never exceeds kMostShown.
    if (numbers_.size() >= kMostShown) {
        Destroy(numbers_.front().label.Get());
        numbers_.erase(numbers_.begin());
    }
    GameObject* label = Instantiate(*Template, &GetTransform());
    label->SetActive(true);
    // Rounded to a whole number but at least 1, so a hit of 0.3 does not read as 0.
    const std::string text = std::to_string(std::max(1, int(std::lround(damage))));
    const int size = head ? HeadFontSize : FontSize;
    if (auto* shadow = label->GetComponent<Text>()) {
        shadow->SetText(text);
        shadow->fontSize = size;
    }
    if (Text* face = FaceOf(*label)) {
        face->SetText(text);
        face->fontSize = size;
    }
    numbers_.push_back({point, 0, head, label});
    // Placed at once, so the label does not wait for the next LateUpdate to leave the template's
    // position.
    Place(numbers_.back());
}

Vec3 DamageNumbers::PointNow(const Number& number) const {
    // Halfway through its life a number has made 1 - 0.5 * 0.5 = 0.75 of its rise, 0.825 units
    // with the default Rise.
    const float t = Lifetime > 0 ? Math::Clamp01(number.age / Lifetime) : 1.0f;
    // Quick at first, then slowing: a number pops up and settles.
    return number.point + Vec3(0, Rise * (1 - (1 - t) * (1 - t)), 0);
}

void DamageNumbers::Place(Number& number) const {
    GameObject* label = number.label.Get();
    if (!label)
        return;
    // The view on top: the last-kill camera while it follows an arrow.
    const std::vector<Camera*> cameras = Camera::AllEnabled();
    Camera* camera = cameras.empty() ? nullptr : cameras.back();
    // With no camera the depth of -1 sends the label down the same hiding path as a point behind
    // the view.
    const Vec3 screen = camera ? camera->WorldToScreenPoint(PointNow(number)) : Vec3(0, 0, -1);
    if (screen.z <= 0) {
        label->SetActive(false);  // behind the view
        return;
    }
    // Undoes an earlier hide once the point is in view again; the number has kept ageing
    // meanwhile.
    label->SetActive(true);
    if (auto* rect = label->GetComponent<UIRect>())
        rect->SetScreenPosition(Vec2(screen.x, screen.y));
    const float t = Lifetime > 0 ? number.age / Lifetime : 1.0f;
    // Fully opaque for the first 55% of its life, then fading evenly to zero: at t = 0.775 alpha
    // is 0.225 / 0.45 = 0.5.
    const float alpha = t < 0.55f ? 1.0f : Math::Clamp01((1 - t) / 0.45f);
    if (auto* shadow = label->GetComponent<Text>())
        shadow->color = Color(0, 0, 0, kShadowAlpha * alpha);
    if (Text* face = FaceOf(*label)) {
        Color c = number.head ? HeadColor : BodyColor;
        c.a *= alpha;
        face->color = c;
    }
}

void DamageNumbers::LateUpdate() {
    const float dt = Time::DeltaTime();
    for (Number& number : numbers_)
        number.age += dt;
    auto expired = [&](const Number& n) {
        // A number also goes when its label no longer exists, even before its time is up.
        if (n.age < Lifetime && n.label)
            return false;
        if (GameObject* label = n.label.Get())
            Destroy(label);
        return true;
    };
    // Expired entries leave before the loop below, so Place does not touch a label just given up
    // for destruction.
    numbers_.erase(std::remove_if(numbers_.begin(), numbers_.end(), expired), numbers_.end());
    for (Number& number : numbers_)
        Place(number);
}

}  // namespace bb
