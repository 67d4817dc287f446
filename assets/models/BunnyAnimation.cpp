/*
 * Turns a motion name and a time into joint offsets and writes them onto the bunny's rig. With an
 * animation controller, ApplyAnimation samples the played and fading states and mixes them;
 * without one, Play picks the motion and LateUpdate runs its own clock and fade through Current.
 * Both paths share Sample, Twitch, Apply and the last computed pose. FindRig has to store the rest
 * transforms first, because Apply builds each joint from its rest value plus the pose.
 */
#include "assets/models/BunnyAnimation.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBlendSeconds = 0.18f;
const glm::vec3 kHipsPivot(0.0f, 0.3f, 0.0f);   // the bunny leans about its middle, not its toes

// Using floor keeps negative input in range too: Frac(-0.25) is 0.75.
float Frac(float x) { return x - std::floor(x); }

// Angles are in degrees. The product applies roll first, then pitch, then yaw.
glm::quat Euler(float pitch, float yaw, float roll) {
    constexpr float d = kPi / 180.0f;
    return glm::angleAxis(yaw * d, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch * d, glm::vec3(1, 0, 0)) *
           glm::angleAxis(roll * d, glm::vec3(0, 0, 1));
}

// Mixes field by field, so a field added to Pose needs a line here or it drops to its default
// during a fade.
BunnyAnimation::Pose Lerp(const BunnyAnimation::Pose& a, const BunnyAnimation::Pose& b, float t) {
    auto m = [t](float x, float y) { return x + (y - x) * t; };
    BunnyAnimation::Pose p;
    p.hipsY = m(a.hipsY, b.hipsY);
    p.hipsPitch = m(a.hipsPitch, b.hipsPitch);
    p.hipsZ = m(a.hipsZ, b.hipsZ);
    p.bodyScale = glm::mix(a.bodyScale, b.bodyScale, t);
    p.headPitch = m(a.headPitch, b.headPitch);
    p.headYaw = m(a.headYaw, b.headYaw);
    p.headRoll = m(a.headRoll, b.headRoll);
    p.earPitchL = m(a.earPitchL, b.earPitchL);
    p.earPitchR = m(a.earPitchR, b.earPitchR);
    p.earRollL = m(a.earRollL, b.earRollL);
    p.earRollR = m(a.earRollR, b.earRollR);
    p.tailPitch = m(a.tailPitch, b.tailPitch);
    p.tailYaw = m(a.tailYaw, b.tailYaw);
    p.frontFeetPitch = m(a.frontFeetPitch, b.frontFeetPitch);
    p.backFeetPitch = m(a.backFeetPitch, b.backFeetPitch);
    return p;
}

// One hop: up in the air for `air` of the cycle, then a squashy landing.
BunnyAnimation::Pose Hop(float t, float period, float air, float height, float lean, float earsBack, float stretch) {
    BunnyAnimation::Pose p;
    float u = Frac(t / period);
    if (u < air) {
        // The parabola h is 0 at take-off and landing and 1 at a = 0.5. For "Walk" the flight
        // lasts 0.62 of 0.55 s, about 0.34 s.
        float a = u / air, h = 4.0f * a * (1.0f - a);
        p.hipsY = height * h;
        // Nose up at take-off (-lean), nose down at landing (+lean).
        p.hipsPitch = -lean * std::cos(kPi * a);
        p.bodyScale = glm::vec3(1.0f - 0.03f * h, 1.0f + 0.04f * h, 1.0f + stretch * h);
        // The factor 1.4 brings the back feet to their peak at a = 0.36 and home by 0.71; fmin
        // holds them there until landing.
        p.backFeetPitch = 50.0f * std::sin(kPi * std::fmin(1.0f, a * 1.4f));
        p.frontFeetPitch = -35.0f * std::sin(kPi * a);
        p.earPitchL = p.earPitchR = -earsBack - 16.0f * h;
        p.tailPitch = 20.0f * h;
        p.headPitch = 6.0f * std::cos(kPi * a);
    } else {
        // s is 0 at both ends of the landing, and the cosines start where the flight left off and
        // end where the next begins, so the pose has no jump at either switch.
        float g = (u - air) / (1.0f - air), s = std::sin(kPi * g);
        p.hipsY = -0.015f * s;
        p.hipsPitch = lean * std::cos(kPi * g);
        p.bodyScale = glm::vec3(1.0f + 0.06f * s, 1.0f - 0.09f * s, 1.0f + 0.03f * s);
        p.earPitchL = p.earPitchR = -earsBack + 10.0f * s;
        p.headPitch = -6.0f * std::cos(kPi * g);
    }
    // Apply negates the right ear's roll, so these opposite signs sway both ears to the same side.
    p.earRollL = -4.0f * std::sin(2.0f * kPi * u);
    p.earRollR = 4.0f * std::sin(2.0f * kPi * u);
    return p;
}
}   // namespace

std::shared_ptr<const AnimatorController> BunnyAnimation::Controller() {
    static const auto controller = std::make_shared<const AnimatorController>(
        AnimatorController::TriggeredStates({"Idle", "Walk", "Run", "Eat"}, 1.0f, kBlendSeconds));
    return controller;
}

BunnyAnimation* BunnyAnimation::Attach(SceneObject* bunny, const std::string& modelPath) {
    // Safe to repeat on one bunny: an existing animator, controller or BunnyAnimation is kept, and
    // only what is absent gets added.
    if (!bunny) return nullptr;
    SceneObject* animated = bunny->FindChild(modelPath);
    if (!animated) return nullptr;
    Animator* animator = animated->GetComponent<Animator>();
    if (!animator) animator = animated->AddComponent<Animator>();
    if (!animator->GetController()) animator->SetController(Controller());
    if (auto* existing = animated->GetComponent<BunnyAnimation>()) return existing;
    return animated->AddComponent<BunnyAnimation>();
}

Animator* BunnyAnimation::FindAnimator() const {
    for (SceneObject* o = GetSceneObject(); o; o = o->GetParent())
        if (auto* a = o->GetComponent<Animator>()) return a;
    return nullptr;
}

const std::string& BunnyAnimation::CurrentMotion() const {
    if (Animator* a = FindAnimator(); a && a->GetController()) return a->PlayedState();
    return _motion;
}

void BunnyAnimation::Play(const std::string& state) {
    std::string motion = state == "Walk" || state == "Run" || state == "Eat" ? state : "Idle";
    if (Animator* a = FindAnimator(); a && a->GetController()) {
        // Asking again for the state already played fires no trigger, so the motion is not
        // restarted.
        if (a->PlayedState() != motion) a->SetTrigger(motion);
        return;
    }
    if (motion == _motion) return;
    // Fading from the last computed pose, which may itself be mid-fade, keeps an interrupted blend
    // from jumping.
    _from = _last;
    _blend = 0.0f;
    _motion = motion;
    _motionTime = 0.0f;
}

// Depends on its arguments alone. Names other than "Walk", "Run" and "Eat" fall through to the
// idle pose.
BunnyAnimation::Pose BunnyAnimation::Sample(const std::string& motion, float t) {
    if (motion == "Walk") return Hop(t, 0.55f, 0.62f, 0.16f, 12.0f, 4.0f, 0.06f);
    if (motion == "Run") return Hop(t, 0.38f, 0.7f, 0.26f, 16.0f, 38.0f, 0.12f);
    Pose p;
    if (motion == "Eat") {
        // head down to the food, quick little nibbles, ears tipped forward
        p.hipsPitch = 7.0f;
        // Four nibbles a second, with the head pitched between 18 and 30 degrees.
        p.headPitch = 24.0f + 6.0f * std::sin(2.0f * kPi * 4.0f * t);
        p.headRoll = 3.0f * std::sin(2.0f * kPi * 0.7f * t);
        p.earPitchL = p.earPitchR = 10.0f + 3.0f * std::sin(2.0f * kPi * 4.0f * t + 1.0f);
        float b = std::sin(2.0f * kPi * t / 1.6f);
        p.bodyScale = glm::vec3(1.0f + 0.01f * b, 1.0f + 0.02f * b, 1.0f + 0.01f * b);
        p.tailYaw = 8.0f * std::sin(2.0f * kPi * 1.3f * t);
        return p;
    }
    // Idle: slow breathing, a head that looks around, ears that drift.
    float b = std::sin(2.0f * kPi * t / 2.6f);
    p.bodyScale = glm::vec3(1.0f + 0.012f * b, 1.0f + 0.03f * b, 1.0f + 0.012f * b);
    p.headPitch = 1.5f * b;
    // The second sine, 11 s long and made positive, scales the first, so the glances vary in
    // strength and fade out every 5.5 s.
    p.headYaw = 12.0f * std::sin(2.0f * kPi * t / 7.3f) * std::fabs(std::sin(2.0f * kPi * t / 11.0f));
    p.headRoll = 4.0f * std::sin(2.0f * kPi * t / 5.1f);
    p.earPitchL = 2.0f * std::sin(2.0f * kPi * t / 2.6f + 0.5f);
    p.earPitchR = 2.0f * std::sin(2.0f * kPi * t / 2.6f + 1.1f);
    return p;
}

void BunnyAnimation::Start() {
    // Mixing in the object's address gives bunnies different twitch times; the shift drops low
    // bits that alignment tends to make equal.
    _rng ^= uint32_t(reinterpret_cast<uintptr_t>(this) >> 4) * 2654435761u;
    _twitchAt = 0.8f + 2.5f * NextRandom();
    FindRig();
}

void BunnyAnimation::FindRig() {
    // The rig sits under the bunny's "Armature"; the animated child is a sibling branch.
    SceneObject* o = GetSceneObject();
    SceneObject* hips = nullptr;
    // Climbs from this object until an ancestor has the rig below it. If none does, _rigFound
    // stays false and the next update tries again.
    for (SceneObject* up = o; up && !hips; up = up->GetParent()) hips = up->FindChild("Armature/Hips");
    if (!hips) return;
    // Records the rest transform along with the node. A missing node stays null and Apply skips
    // that part.
    auto take = [](SceneObject* node, Part& part) {
        part.node = node;
        if (!node) return;
        part.position = node->localPosition;
        part.rotation = node->localRotation;
        part.scale = node->localScale;
    };
    take(hips, _hips);
    take(hips->FindChild("Body"), _body);
    take(hips->FindChild("Head"), _head);
    take(hips->FindChild("Head/EarL"), _earL);
    take(hips->FindChild("Head/EarR"), _earR);
    take(hips->FindChild("Tail"), _tail);
    take(hips->FindChild("FootFL"), _footFL);
    take(hips->FindChild("FootFR"), _footFR);
    take(hips->FindChild("FootBL"), _footBL);
    take(hips->FindChild("FootBR"), _footBR);
    // Stops further searches: run again after Apply, FindRig would take a posed transform for the
    // rest one.
    _rigFound = true;
}

float BunnyAnimation::NextRandom() {
    _rng = _rng * 1664525u + 1013904223u;
    // The top 24 bits over 2^24 fit a float exactly, giving 0 up to but not including 1.
    return float(_rng >> 8) / float(1u << 24);
}

void BunnyAnimation::Twitch(Pose& p, const std::string& motion, float dt) {
    // Ear twitches while standing or eating: one ear (sometimes both) flicks back and returns.
    _time += dt;
    // Hopping pauses a flick midway but not _time, so one that fell due meanwhile starts on the
    // return to standing or eating.
    if (motion != "Idle" && motion != "Eat") return;
    if (_twitchTime < 0.0f && _time >= _twitchAt) {
        _twitchTime = 0.0f;
        float r = NextRandom();
        // 40% left ear, 40% right ear, 20% both.
        _twitchEar = r < 0.4f ? 0 : r < 0.8f ? 1 : 2;
    }
    if (_twitchTime < 0.0f) return;
    _twitchTime += dt;
    const float length = 0.32f;
    if (_twitchTime >= length) {
        _twitchTime = -1.0f;
        _twitchAt = _time + 1.2f + 3.5f * NextRandom();
        return;
    }
    // k rises from 0 to 1 at 0.16 s and falls back by 0.32 s, so the ear tips 24 degrees back
    // while the roll shakes through two full waves.
    float k = std::sin(kPi * _twitchTime / length);
    float flick = -24.0f * k, roll = 10.0f * k * std::sin(2.0f * kPi * _twitchTime / 0.16f);
    if (_twitchEar != 1) p.earPitchL += flick, p.earRollL += roll;
    if (_twitchEar != 0) p.earPitchR += flick, p.earRollR -= roll;
}

BunnyAnimation::Pose BunnyAnimation::Current(float dt) {
    _motionTime += dt;
    Pose p = Sample(_motion, _motionTime);
    // Comes before the fade, so a flick is weighted with the new motion.
    Twitch(p, _motion, dt);
    if (_blend < 1.0f) {
        _blend = std::fmin(1.0f, _blend + dt / kBlendSeconds);
        // Smoothstep eases both ends of the fade: a _blend of 0.25 gives a weight of 0.156.
        float s = _blend * _blend * (3.0f - 2.0f * _blend);
        p = Lerp(_from, p, s);
    }
    return p;
}

void BunnyAnimation::LateUpdate() {
    // With an animation controller the poses come from ApplyAnimation after its advance.
    if (Animator* a = FindAnimator(); a && a->GetController()) return;
    if (!_rigFound) FindRig();
    _last = Current(Time::deltaTime);
    if (_rigFound) Apply(_last);
}

void BunnyAnimation::ApplyAnimation(const Animator& animator) {
    if (!_rigFound) FindRig();
    const std::string& played = animator.PlayedState();
    Pose p = Sample(played, animator.PlayedTime());
    const std::string& fading = animator.FadingState();
    if (!fading.empty()) {
        float w = animator.BlendWeight();
        // Weight 0 shows the fading state and 1 the played one, eased as in Current.
        p = Lerp(Sample(fading, animator.FadingTime()), p, w * w * (3.0f - 2.0f * w));
    }
    // Added after the mix here, so a flick shows at full strength; it also follows the animator's
    // speed.
    Twitch(p, played, Time::deltaTime * animator.speed);
    _last = p;
    if (_rigFound) Apply(_last);
}

void BunnyAnimation::Apply(const Pose& p) {
    if (_hips.node) {
        glm::quat r = _hips.rotation * Euler(p.hipsPitch, 0, 0);
        _hips.node->localRotation = r;
        // Shifts the hips so that the pivot stays put under the rotation: pitched 90 degrees, it
        // would swing from (0, 0.3, 0) to (0, 0, 0.3), and the offset (0, 0.3, -0.3) cancels that.
        // The hop is added on top.
        _hips.node->localPosition = _hips.position + kHipsPivot - r * kHipsPivot + glm::vec3(0, p.hipsY, p.hipsZ);
    }
    if (_body.node) _body.node->localScale = _body.scale * p.bodyScale;
    // The head is a sibling of the body and does not inherit its scale. With the neck at 0.52, a
    // body stretched to 1.03 lifts the head by 0.0156.
    if (_head.node) {
        _head.node->localRotation = _head.rotation * Euler(p.headPitch, p.headYaw, p.headRoll);
        // the head rides on the breathing, squashing body
        _head.node->localPosition = _head.position + glm::vec3(0, (p.bodyScale.y - 1.0f) * _head.position.y, 0);
    }
    // Ears turn about their roots; rolls are outwards for both sides.
    if (_earL.node) _earL.node->localRotation = _earL.rotation * Euler(p.earPitchL, 0, p.earRollL);
    if (_earR.node) _earR.node->localRotation = _earR.rotation * Euler(p.earPitchR, 0, -p.earRollR);
    if (_tail.node) _tail.node->localRotation = _tail.rotation * Euler(p.tailPitch, p.tailYaw, 0);
    for (Part* f : {&_footFL, &_footFR})
        if (f->node) f->node->localRotation = f->rotation * Euler(p.frontFeetPitch, 0, 0);
    for (Part* f : {&_footBL, &_footBR})
        if (f->node) f->node->localRotation = f->rotation * Euler(p.backFeetPitch, 0, 0);
}
