// A creature's calls while it lives and its last one when it dies.
#include "enemies/CreatureVoice.h"

#include "enemies/AICharacterControl.h"
#include "platform/audio/AudioSource.h"

namespace bb {

// Counts down a random wait and plays a random clip at each expiry, until the AI's death flag
// turns the voice over to a single last clip. Start must seed the generator before Update or Say
// draws from it. A creature without an AI simply keeps calling.
BB_REFLECT(CreatureVoice) {
    r.Field("Voice", &CreatureVoice::Voice);
    r.Field("Clips", &CreatureVoice::Clips);
    r.Field("DeathClip", &CreatureVoice::DeathClip);
    r.Field("IntervalMin", &CreatureVoice::IntervalMin);
    r.Field("IntervalMax", &CreatureVoice::IntervalMax);
    r.Field("PitchMin", &CreatureVoice::PitchMin);
    r.Field("PitchMax", &CreatureVoice::PitchMax);
}

void CreatureVoice::Start() {
    rng_ = SideRandom::ForObject(InstanceId());
    wait_ = rng_.Range(0, IntervalMax);
}

void CreatureVoice::Say(const ClipRef& clip) {
    if (!Voice || !clip)
        return;
    Voice->SetPitch(rng_.Range(PitchMin, PitchMax));
    Voice->PlayOneShot(clip);
}

void CreatureVoice::Update() {
    const auto* ai = GetComponent<AICharacterControl>();
    if (ai && ai->Dead) {
        if (!spokeDeath_)
            Say(DeathClip);
        // Set even when Say had nothing to play, so a missing clip or source is not retried each
        // frame.
        spokeDeath_ = true;
        return;
    }
    wait_ -= Time::DeltaTime();
    if (wait_ > 0 || Clips.empty())
        return;
    wait_ = rng_.Range(IntervalMin, IntervalMax);
    // The cast drops the fraction: with three clips a draw of 1.7 picks Clips[1].
    Say(Clips[static_cast<size_t>(rng_.Range(0, static_cast<float>(Clips.size())))]);
}

}  // namespace bb
