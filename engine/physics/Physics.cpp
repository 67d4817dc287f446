/*
 * Answers ray, swept box and overlap queries against the Bullet world. Each query calls
 * PrepareQuery, then runs a Bullet test with a collector that turns the object and child index it
 * is given into a Collider, filters it through Accepts and keeps one hit per collider in a map.
 * Ray and box casts then sort that map by distance, so the single-hit versions take the front
 * entry. The helpers SweepCollector and Overlaps work together in BoxCastAll: the sweep adds to
 * the colliders that the box already touches at its start.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// Far enough for any scene; Bullet needs a finite end point.
constexpr float LONGEST_QUERY = 10000.0f;

// Written as a negated test so that NaN also gives 0, which the callers treat as no travel.
// Infinity becomes LONGEST_QUERY.
float Length(float maxDistance) {
    if (!(maxDistance > 0)) return 0.0f;
    return std::min(maxDistance, LONGEST_QUERY);
}

// Uses the layer of the collider's own object, so parts of one body can be accepted or refused
// separately.
bool Accepts(const Collider* c, LayerMask mask, bool hitTriggers) {
    if (!c || !c->GetSceneObject()) return false;
    if (c->isTrigger && !hitTriggers) return false;
    return Layers::Contains(mask, c->GetSceneObject()->GetLayer());
}

// For a compound shape Bullet puts the child's index in m_triangleIndex and sets m_shapePart to
// -1. A triangle mesh reports a real part number, so its triangle index isn't mistaken for a
// child; -1 means no child.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

// Every accepted hit, the nearest per collider.
struct RayCollector : btCollisionWorld::RayResultCallback {
    // The ends are kept to turn Bullet's hit fractions back into points and distances.
    btVector3 from, to;
    LayerMask mask;
    bool hitTriggers;
    bool nearestOnly;
    std::map<Collider*, RaycastHit> hits;

    RayCollector(const btVector3& f, const btVector3& t, LayerMask m, bool triggers, bool nearest)
        : from(f), to(t), mask(m), hitTriggers(triggers), nearestOnly(nearest) {
        // Triangles are hit only from their front side, so a ray that starts inside a closed,
        // outward-facing mesh passes out through it.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    // Replaces Bullet's own group and mask test. Objects without a PhysicsBody are skipped, and
    // fixed scenery is filtered here, before the costlier shape test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        PhysicsBody* b = PhysicsWorldAccess::BodyOf(object);
        if (!b) return false;
        if (b->kind == PhysicsBody::Kind::Fixed) return Accepts(b->fixedCollider, mask, hitTriggers);
        return true;   // a body's parts may lie on different layers: sorted out per hit
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorldAccess::ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        // Returning the unchanged fraction keeps a refused hit from shortening the ray and hiding
        // what lies behind it.
        if (!Accepts(c, mask, hitTriggers)) return m_closestHitFraction;
        float fraction = float(r.m_hitFraction);
        auto it = hits.find(c);
        // A mesh or a body's collider can report several hits, of which the nearest stays. On a
        // ray 10 long, fraction 0.3 is a distance of 3.
        if (it == hits.end() || fraction * (to - from).length() < it->second.distance) {
            RaycastHit hit;
            hit.collider = c;
            hit.rigidbody = PhysicsWorldAccess::RigidbodyOf(r.m_collisionObject);
            // Bullet may give the normal in the object's space; only then is it turned by the
            // object's rotation.
            btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hit.normal = glm::normalize(ToGlm(normal));
            hit.point = ToGlm(from.lerp(to, r.m_hitFraction));
            hit.distance = float(fraction * (to - from).length());
            hits[c] = hit;
        }
        m_collisionObject = r.m_collisionObject;
        // Shortening the ray lets Bullet skip what lies farther away. For RaycastAll the fraction
        // must stay as it is, or colliders behind the first would be lost.
        if (nearestOnly) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;
    }
};

// The map is ordered by pointer, so the distance order is made here. Hits at equal distance come
// in no fixed order.
std::vector<RaycastHit> Sorted(std::map<Collider*, RaycastHit>& hits) {
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (auto& [c, h] : hits) out.push_back(h);
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<RaycastHit> Cast(const Ray& ray, float maxDistance, LayerMask mask, bool hitTriggers, bool nearestOnly) {
    PhysicsWorld::PrepareQuery();
    float length = Length(maxDistance);
    glm::vec3 dir = ray.direction;
    // A zero or nearly zero direction can't be normalised, so it finds nothing.
    if (length <= 0 || glm::dot(dir, dir) < 1e-12f) return {};
    // Makes distances count in world units whatever the direction's length: (0, 0, 5) with
    // maxDistance 2 ends 2 units away.
    dir = glm::normalize(dir);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    RayCollector cb(from, to, mask, hitTriggers, nearestOnly);
    PhysicsWorldAccess::World()->rayTest(from, to, cb);
    auto out = Sorted(cb.hits);
    // Colliders met before the nearest one was found are still in the map, so the list can hold
    // more than one hit.
    if (nearestOnly && out.size() > 1) out.resize(1);
    return out;
}

// Records which colliders touch the probe. One contact point per collider is enough, so later ones
// are ignored.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    bool hitTriggers;
    const btCollisionObject* probe;
    std::map<Collider*, RaycastHit> hits;

    OverlapCollector(LayerMask m, bool triggers, const btCollisionObject* p) : mask(m), hitTriggers(triggers), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Layers and triggers are checked per contact in addSingleResult, for fixed scenery too.
        return PhysicsWorldAccess::BodyOf(object) != nullptr;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but not touching; gaps up to 0.001 count as
        // contact. The returned value isn't used by contactTest, so 0 serves for every outcome.
        if (cp.getDistance() > 0.001f) return 0;
        // The probe can be on either side of the pair, and the child index must come from the same
        // side as the other object.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        int child = probeFirst ? index1 : index0;
        Collider* c = PhysicsWorldAccess::ColliderOf(other, child);
        if (!Accepts(c, mask, hitTriggers) || hits.count(c)) return 0;
        RaycastHit hit;
        hit.collider = c;
        hit.rigidbody = PhysicsWorldAccess::RigidbodyOf(other);
        hits[c] = hit;
        return 0;
    }
};

// The caller must have run PrepareQuery and must pass a rotation that can be normalised.
std::map<Collider*, RaycastHit> Overlaps(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rot,
                                         LayerMask mask, bool hitTriggers) {
    // Bullet gets no negative or zero extents: half extents (1, 0, -2) become (1, 0.0001, 2).
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
    btCollisionObject probe;
    // The probe is never added to the world; it and its shape live only for this test.
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(ToBt(glm::normalize(rot)), ToBt(center)));
    OverlapCollector cb(mask, hitTriggers, &probe);
    PhysicsWorldAccess::World()->contactTest(&probe, cb);
    for (auto& [c, h] : cb.hits) {
        // A touching collider has no single hit point here, so the query's centre stands in, and
        // the distance is 0.
        h.point = center;
        h.distance = 0;
    }
    return cb.hits;
}

// Writes into a map owned by the caller, which may already hold hits. All its fields must be set
// before the sweep.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    bool hitTriggers;
    float length;
    std::map<Collider*, RaycastHit>* hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        PhysicsBody* b = PhysicsWorldAccess::BodyOf(object);
        if (!b) return false;
        if (b->kind == PhysicsBody::Kind::Fixed) return Accepts(b->fixedCollider, mask, hitTriggers);
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorldAccess::ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        if (!Accepts(c, mask, hitTriggers)) return m_closestHitFraction;
        // Bullet reports a fraction of the sweep: 0.25 of a length of 8 is a distance of 2.
        float distance = float(r.m_hitFraction) * length;
        auto it = hits->find(c);
        // A collider touched at the start is in the map with distance 0, which no sweep hit can
        // beat, so that entry stays.
        if (it == hits->end() || distance < it->second.distance) {
            RaycastHit hit;
            hit.collider = c;
            hit.rigidbody = PhysicsWorldAccess::RigidbodyOf(r.m_hitCollisionObject);
            btVector3 normal = normalInWorldSpace
                                   ? r.m_hitNormalLocal
                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hit.normal = glm::normalize(ToGlm(normal));
            hit.point = ToGlm(r.m_hitPointLocal);
            hit.distance = distance;
            (*hits)[c] = hit;
        }
        return m_closestHitFraction;   // keep going: every hit counts
    }
};
}   // namespace

SceneObject* RaycastHit::gameObject() const { return collider ? collider->GetSceneObject() : nullptr; }

// On a miss, hit keeps its old contents.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask, bool hitTriggers) {
    auto hits = Cast(ray, maxDistance, layerMask, hitTriggers, true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, bool hitTriggers) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, bool hitTriggers) {
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, hitTriggers);
}

// Gives one hit per collider, nearest first, even where the ray crosses the same collider several
// times.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask, bool hitTriggers) {
    return Cast(ray, maxDistance, layerMask, hitTriggers, false);
}

std::vector<RaycastHit> Physics::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                            const glm::vec3& direction, const glm::quat& orientation, float maxDistance,
                                            LayerMask layerMask, bool hitTriggers) {
    PhysicsWorld::PrepareQuery();
    glm::quat rot = glm::normalize(orientation);
    // Collects what the box touches before it moves. These hits sort to the front with distance 0
    // and the box's centre as their point, and they carry no surface normal from the contact.
    std::map<Collider*, RaycastHit> hits = Overlaps(center, halfExtents, rot, layerMask, hitTriggers);
    float length = Length(maxDistance);
    // Without a usable length or direction, the starting overlaps are the whole answer.
    if (length > 0 && glm::dot(direction, direction) > 1e-12f) {
        glm::vec3 dir = glm::normalize(direction);
        btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
        // Bullet's box holds its margin inside its extents, so clearing it keeps the outer size.
        box.setMargin(0.0f);
        btTransform from(ToBt(rot), ToBt(center));
        // Both ends share one rotation: the box slides without turning.
        btTransform to(ToBt(rot), ToBt(center + dir * length));
        SweepCollector cb;
        cb.mask = layerMask;
        cb.hitTriggers = hitTriggers;
        cb.length = length;
        cb.hits = &hits;
        PhysicsWorldAccess::World()->convexSweepTest(&box, from, to, cb);
    }
    return Sorted(hits);
}

// Runs the full sweep and takes the first hit. If the box starts in contact, that is one of the
// touched colliders at distance 0; with several, which one comes first isn't fixed.
bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction, RaycastHit& hit,
                      const glm::quat& orientation, float maxDistance, LayerMask layerMask, bool hitTriggers) {
    auto hits = BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, hitTriggers);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

// Lists a collider once however many contacts it has. The order follows the map's pointer keys and
// says nothing about distance.
std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, LayerMask layerMask, bool hitTriggers) {
    PhysicsWorld::PrepareQuery();
    auto hits = Overlaps(center, halfExtents, glm::normalize(orientation), layerMask, hitTriggers);
    std::vector<Collider*> out;
    for (auto& [c, h] : hits) out.push_back(c);
    return out;
}
