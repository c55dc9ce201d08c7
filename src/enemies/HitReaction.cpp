// The hit flash over a creature's own emission, and the stagger on its navigation agent.
#include "enemies/HitReaction.h"

#include "enemies/CreatureLinks.h"
#include "platform/nav/NavMeshAgent.h"

namespace bb {

BB_REFLECT(HitReaction) {
    r.Field("FlashColor", &HitReaction::FlashColor);
    r.Field("FlashSeconds", &HitReaction::FlashSeconds);
    r.Field("StaggerSeconds", &HitReaction::StaggerSeconds);
    r.Op("React", &HitReaction::React);
}

void HitReaction::Start() {
    for (BoxModel* box : GetComponentsInChildren<BoxModel>(true))
        boxes_.emplace_back(box);
}

void HitReaction::React(bool alive) {
    if (boxes_.empty())
        Start();
    if (!painting_) {
        // Whatever glow the creature had (a creeper's blink) comes back after the flash.
        before_.clear();
        beforeOn_.clear();
        for (const Ref<BoxModel>& box : boxes_) {
            before_.push_back(box ? box->emission : Color(0, 0, 0, 1));
            beforeOn_.push_back(box && box->IsEmissionEnabled());
        }
    }
    flashLeft_ = FlashSeconds;
    painting_ = true;
    Paint(1);
    if (alive && StaggerSeconds > 0)
        StartCoroutine(Stagger());
}

float HitReaction::FlashNow() const {
    return painting_ && FlashSeconds > 0 ? Math::Clamp01(flashLeft_ / FlashSeconds) : 0.0f;
}

void HitReaction::Paint(float strength) {
    for (const Ref<BoxModel>& box : boxes_) {
        if (box)
            box->SetEmission(Color(FlashColor.r * strength, FlashColor.g * strength,
                                   FlashColor.b * strength, 1));
    }
}

void HitReaction::LateUpdate() {
    if (!painting_)
        return;
    flashLeft_ -= Time::DeltaTime();
    if (flashLeft_ > 0) {
        Paint(FlashNow());
        return;
    }
    painting_ = false;
    for (size_t i = 0; i < boxes_.size() && i < before_.size(); ++i) {
        BoxModel* box = boxes_[i].Get();
        if (!box)
            continue;
        box->emission = before_[i];
        if (beforeOn_[i])
            box->EnableEmission();
        else
            box->DisableEmission();
    }
}

Routine HitReaction::Stagger() {
    NavMeshAgent* agent = CreatureLinks::AgentOf(GetGameObject());
    if (!agent)
        co_return;
    ++staggers_;
    agent->SetStopped(true);
    co_await WaitSeconds(StaggerSeconds);
    // A later hit's stagger runs on; the last one to end lets the creature go.
    if (--staggers_ == 0)
        agent->SetStopped(false);
}

}  // namespace bb
