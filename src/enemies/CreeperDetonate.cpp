// A creeper's fuse and blast: it explodes on reaching the player or when the fuse runs out.
#include "enemies/CreeperDetonate.h"

#include "enemies/CreatureLinks.h"
#include "flow/SceneVocabulary.h"
#include "platform/physics/Collider.h"

namespace bb {

BB_REFLECT(CreeperDetonate) {
    r.Field("Timer", &CreeperDetonate::Timer);
    r.Field("time", &CreeperDetonate::time);
    r.Field("Explosion", &CreeperDetonate::Explosion);
    r.Field("SmallExplosion", &CreeperDetonate::SmallExplosion);
    r.Field("StartTimer", &CreeperDetonate::StartTimer);
    r.Op("Bang", &CreeperDetonate::Bang);
    r.Op("SmallBang", &CreeperDetonate::SmallBang);
}

void CreeperDetonate::Start() {
    time = Timer;
}

void CreeperDetonate::Update() {
    if (!StartTimer)
        return;
    time -= Time::DeltaTime();
    if (time <= 0)
        Bang();
}

void CreeperDetonate::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(Tags::WayToPlayer))
        Bang();
}

void CreeperDetonate::Bang() {
    if (gone_ || CreatureLinks::IsDead(GetGameObject()))
        return;
    gone_ = true;
    SpawnAndHide(Explosion);
    // Counted toward the win only: a creeper that blows itself up earns no creeper reward.
    CreatureLinks::ReportKill();
}

void CreeperDetonate::SmallBang() {
    gone_ = true;
    SpawnAndHide(SmallExplosion);
}

void CreeperDetonate::SpawnAndHide(const Ref<GameObject>& effect) {
    const Transform& self = GetTransform();
    if (effect)
        Instantiate(*effect, self.Position(), self.Rotation());
    GetGameObject().SetActive(false);
}

}  // namespace bb
