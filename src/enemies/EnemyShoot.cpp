// An archer's ranged attack: turns to the player and shoots homing or ballistic arrows.
#include "enemies/EnemyShoot.h"

#include <algorithm>

#include "archery/Arrow.h"
#include "archery/ArrowDamage.h"
#include "enemies/ArrowEnemy.h"
#include "flow/SceneVocabulary.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

namespace bb {

namespace {
// Runs an archer's attack as a repeating countdown: StartAtack opens it, Update turns the body,
// starts the draw shortly before zero and then calls Shoot, where one roll picks a hit or a miss.
// Both shots copy the same Arrow object, whose ballistic and homing parts exclude each other, so
// each shot enables one and destroys the other. A hit is carried by the homing part with physics
// forces off; a miss gets a skewed direction and a single impulse. StopAttack ends both turning
// and shooting.
constexpr float kForcePerUnit = 0.85f;
// Reached at about 31.8 units (27 / 0.85); every target farther away gets the same push.
constexpr float kMaxForce = 27;
constexpr float kArrowLife = 4;
// The draw starts this long before each release, so a player sees and hears it coming; the
// shooting clip's release and the charge sound's end are timed to it.
constexpr float kDrawLead = 0.8f;
}  // namespace

BB_REFLECT(EnemyShoot) {
    r.Field("Arrow", &EnemyShoot::Arrow);
    r.Field("GunPivot", &EnemyShoot::GunPivot);
    r.Field("Gun", &EnemyShoot::Gun);
    r.Field("Accuracy", &EnemyShoot::Accuracy);
    r.Field("MissRadiusMin", &EnemyShoot::MissRadiusMin);
    r.Field("MissRadiusMax", &EnemyShoot::MissRadiusMax);
    r.Field("MissChance", &EnemyShoot::MissChance);
    r.Field("ArrowForce", &EnemyShoot::ArrowForce);
    r.Field("ForceAssigned", &EnemyShoot::ForceAssigned);
    r.Field("Target", &EnemyShoot::Target);
    r.Field("rotationSpeed", &EnemyShoot::rotationSpeed);
    r.Field("LookAtTarget", &EnemyShoot::LookAtTarget);
    r.Field("shoot", &EnemyShoot::shoot);
    r.Field("DelayShootMin", &EnemyShoot::DelayShootMin);
    r.Field("DelayShootMax", &EnemyShoot::DelayShootMax);
    r.Field("currentTime", &EnemyShoot::currentTime);
    r.Field("Damage", &EnemyShoot::Damage);
    r.Field("DistanceToTarget", &EnemyShoot::DistanceToTarget);
    r.Op("StartAtack", &EnemyShoot::StartAtack);
    r.Op("StopAttack", &EnemyShoot::StopAttack);
    r.Op("Shoot", &EnemyShoot::Shoot);
    r.Op("ChargeSndOn", &EnemyShoot::ChargeSndOn);
    r.Op("ChargeSndOff", &EnemyShoot::ChargeSndOff);
}

void EnemyShoot::Start() {
    Target = GameObject::FindWithTag(Tags::PivotCamera);
    currentTime = Random::Range(DelayShootMin, DelayShootMax);
    // A preset force then serves every miss. Otherwise the flag stays false, because MissShot does
    // not set it, and the force is worked out again for each missed arrow.
    if (ArrowForce != 0)
        ForceAssigned = true;
}

void EnemyShoot::Update() {
    const float dt = Time::DeltaTime();
    if (LookAtTarget && Target) {
        Transform& self = GetTransform();
        const Quat look = Math::LookRotation(Target->GetTransform().Position() - self.Position());
        // The factor is a share of the remaining turn: rotationSpeed 5 at a frame of 0.02 s covers
        // a tenth of it, so the turn slows as it closes in.
        const Quat blended = Math::Slerp(self.Rotation(), look, rotationSpeed * dt);
        // Only the yaw is kept, so the body stays upright when the target is higher or lower; the
        // pitch is AimPivot's work.
        self.SetRotation(Math::Euler(0, Math::ToEuler(blended).y, 0));
    }
    if (shoot) {
        // Stopping leaves currentTime as it was, so a resumed attack goes on with the old wait
        // rather than a new one.
        currentTime -= dt;
        // drawing_ lets this through once per arrow. A delay of 2 s starts the draw after about
        // 1.2 s; a delay under kDrawLead would start it on the first frame and shorten the
        // warning.
        if (!drawing_ && currentTime <= kDrawLead) {
            drawing_ = true;
            if (auto* animator = GetComponentInChildren<Animator>())
                animator->SetBool("Shoot", true);
        }
        if (currentTime <= 0) {
            Shoot();
            currentTime = Random::Range(DelayShootMin, DelayShootMax);
            drawing_ = false;
        }
    }
}

void EnemyShoot::StartAtack() {
    LookAtTarget = true;
    shoot = true;
    // The countdown starts the shooting animation before each arrow, not here: a draw with
    // no arrow after it would teach a player to ignore the draw.
    drawing_ = false;
}

void EnemyShoot::StopAttack() {
    LookAtTarget = false;
    shoot = false;
    // A dead archer's bow does not creak on.
    ChargeSndOff();
}

void EnemyShoot::Shoot() {
    ShootWithRoll(Random::Range(1, 101));
}

void EnemyShoot::ShootWithRoll(int roll) {
    MissChance = static_cast<float>(roll);
    // HitShot, MissShot and SpawnArrow use both references without testing them, so this check
    // must stay ahead of them.
    if (!Arrow || !Gun)
        return;
    // Accuracy reads as a percentage: 50 hits on rolls 1 to 50, 0 never hits and 100 hits on every
    // roll up to 100.
    if (Accuracy >= MissChance)
        HitShot();
    else
        MissShot();
    if (auto* animator = GetComponentInChildren<Animator>())
        animator->SetTrigger("Reload");
}

void EnemyShoot::AimPivot() {
    if (!GunPivot || !Target)
        return;
    Transform& pivot = GunPivot->GetTransform();
    pivot.SetRotation(
        Math::LookRotation(Target->GetTransform().Position() - GetTransform().Position()));
    // The world rotation set above is read back as local angles to keep only the pitch; the
    // sideways aim comes from the body's own turn in Update.
    pivot.SetLocalEulerAngles(Vec3(pivot.LocalEulerAngles().x, 0, 0));
}

GameObject* EnemyShoot::SpawnArrow(const Vec3& position, const Quat& rotation) {
    GameObject* copy = Instantiate(*Arrow, position, rotation);
    if (auto* damage = copy->GetComponent<ArrowDamage>())
        damage->Damage = Damage;
    Destroy(copy, kArrowLife);
    return copy;
}

void EnemyShoot::HitShot() {
    AimPivot();
    const Transform& gun = Gun->GetTransform();
    GameObject* copy = SpawnArrow(gun.Position(), gun.Rotation());
    if (auto* ballistic = copy->GetComponent<bb::Arrow>()) {
        // Disabled before it is destroyed, so it is off at once, whenever the destruction takes
        // effect.
        ballistic->SetEnabled(false);
        Destroy(ballistic);
    }
    if (auto* homing = copy->GetComponent<ArrowEnemy>())
        homing->SetEnabled(true);
    if (auto* rb = copy->GetComponent<Rigidbody>()) {
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
    }
}

void EnemyShoot::MissShot() {
    if (!ForceAssigned && Target) {
        DistanceToTarget =
            Math::Distance(GetTransform().Position(), Target->GetTransform().Position());
        // A target 20 units away gives 17; one at 40 would give 34 and is held to 27.
        ArrowForce = std::min(kForcePerUnit * DistanceToTarget, kMaxForce);
        AimPivot();
    }
    const Transform& gun = Gun->GetTransform();
    Vec3 angles = gun.EulerAngles();
    // The size and the sign are drawn separately, so an error is never near zero: with 5 and 10 as
    // the limits, each axis is off by 5 to 10 degrees one way or the other.
    auto signedError = [this] {
        const float error = Random::Range(MissRadiusMin, MissRadiusMax);
        return Random::Range(0, 2) == 0 ? -error : error;
    };
    angles.x += signedError();
    angles.y += signedError();
    GameObject* copy = SpawnArrow(gun.Position(), Math::Euler(angles));
    if (auto* ballistic = copy->GetComponent<bb::Arrow>())
        ballistic->SetEnabled(true);
    if (auto* homing = copy->GetComponent<ArrowEnemy>()) {
        homing->SetEnabled(false);
        Destroy(homing);
    }
    if (auto* rb = copy->GetComponent<Rigidbody>()) {
        // Must come before AddForce, since a kinematic body does not respond to forces.
        rb->SetKinematic(false);
        rb->SetUseGravity(true);
        // The copy's own forward already holds the skewed angles, so the impulse follows the miss
        // and not the gun.
        rb->AddForce(copy->GetTransform().Forward() * ArrowForce, ForceMode::Impulse);
    }
}

void EnemyShoot::ChargeSndOn() {
    auto* source = GetComponent<AudioSource>();
    if (!source)
        return;
    // A draw cut short before its release event leaves the source on; start it over.
    if (source->Enabled())
        source->Play();
    source->SetEnabled(true);
}

void EnemyShoot::ChargeSndOff() {
    if (auto* source = GetComponent<AudioSource>())
        source->SetEnabled(false);
}

}  // namespace bb
