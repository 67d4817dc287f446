/*
 * Turns Bullet's contact points into Enter, Stay and Exit callbacks for listeners on both sides.
 * CollectTouching groups the points by body pair, ProcessContacts compares the sorted result with
 * the pairs kept from its last run, and Deliver tells each side about the other. Two bodies count
 * as one contact however many of their colliders touch. Callbacks may remove bodies, so the stored
 * lists are settled and the references turned into handles before the first one runs.
 */
#include "engine/physics/PhysicsWorldState.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/Rigidbody.h"

using namespace PhysicsInternal;

namespace {
// A pair counts as touching while its closest points are this near (contact offset).
constexpr float CONTACT_OFFSET = 0.01f;

struct ContactEvent {
    enum class Kind { Enter, Stay, Exit } kind;
    PairKey key;
    PairContact contact;
    const std::vector<ContactPoint>* points;   // the list holding the contact's points
};

// One touching point of a manifold, before the points are grouped by pair.
struct RawPoint {
    PairKey key;
    int order;   // keeps Bullet's order among the points of a pair
    int childA, childB;
    ContactPoint point;
};

bool KeyLess(const PairKey& x, const PairKey& y) { return x < y; }
bool SameKey(const PairKey& x, const PairKey& y) { return x.a == y.a && x.b == y.b; }

// Gathers this step's touching pairs into nextPairs / nextPoints, sorted by key.
void CollectTouching() {
    WorldState& s = State();
    static std::vector<RawPoint> raw;
    raw.clear();
    btCollisionDispatcher* d = s.dispatcher.get();
    int count = d->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        PhysicsBody* b0 = PhysicsWorldAccess::BodyOf(m->getBody0());
        PhysicsBody* b1 = PhysicsWorldAccess::BodyOf(m->getBody1());
        if (!b0 || !b1 || b0 == b1) continue;
        bool swap = b1 < b0;
        // The lower address goes first, so a pair has the same key whichever way round Bullet
        // lists the bodies.
        PairKey key{swap ? b1 : b0, swap ? b0 : b1};
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet keeps points that are slightly apart. A gap of 0.005 counts as touching, one
            // of 0.015 does not, and overlap has a negative distance.
            if (pt.getDistance() > CONTACT_OFFSET) continue;
            // Bullet's normal points from body 1 towards body 0.
            glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
            // After this the normal points towards key.a in both cases. Unswapped, key.a is body 0
            // and the normal fits already; swapped, key.a is body 1 and it must turn round. The
            // point is likewise taken on the surface of key.a.
            if (swap) normal = -normal;
            glm::vec3 point = ToGlm(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            raw.push_back({key,
                           int(raw.size()),
                           swap ? pt.m_index1 : pt.m_index0,
                           swap ? pt.m_index0 : pt.m_index1,
                           {point, normal, float(pt.getDistance())}});
        }
    }
    // One pair can have several manifolds, so its points may lie apart in the list. std::sort is
    // not stable; order settles ties.
    std::sort(raw.begin(), raw.end(), [](const RawPoint& x, const RawPoint& y) {
        return KeyLess(x.key, y.key) || (SameKey(x.key, y.key) && x.order < y.order);
    });
    s.nextPairs.clear();
    s.nextPoints.clear();
    for (const RawPoint& r : raw) {
        // A new key opens a new pair. Its child indices and trigger flag come from its first point
        // alone, and its points lie in one run of nextPoints starting at firstPoint.
        if (s.nextPairs.empty() || !SameKey(s.nextPairs.back().key, r.key)) {
            PairContact pc;
            pc.childA = r.childA;
            pc.childB = r.childB;
            Collider* ca = r.key.a->ColliderAt(r.childA);
            Collider* cb = r.key.b->ColliderAt(r.childB);
            pc.trigger = (ca && ca->isTrigger) || (cb && cb->isTrigger);
            pc.firstPoint = uint32_t(s.nextPoints.size());
            s.nextPairs.push_back({r.key, pc});
        }
        s.nextPoints.push_back(r.point);
        s.nextPairs.back().contact.pointCount += 1;
    }
}

glm::vec3 VelocityOf(PhysicsBody* b) {
    btRigidBody* r = b->Rigid();
    return r ? ToGlm(r->getLinearVelocity()) : glm::vec3(0.0f);
}

// Calls the listeners on the body's object, then those on the collider's object if that is another
// one. Targets are held as handles and checked again before each call, because a callback may
// destroy or disable a later one.
template <class Fn>
void ForListeners(SceneObject* bodyObject, SceneObject* colliderObject, const Fn& fn) {
    SceneObject* objects[2] = {bodyObject, colliderObject == bodyObject ? nullptr : colliderObject};
    for (SceneObject* o : objects) {
        if (!o || o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        // Kept between calls (callbacks never deliver contacts themselves), so nothing is allocated.
        static std::vector<Handle<Component>> targets;
        targets.clear();
        for (const auto& c : o->Components())
            if (c && c->IsActiveAndEnabled() && dynamic_cast<PhysicsListener*>(c.get())) targets.push_back(c->GetHandle());
        for (auto& h : targets)
            if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) fn(*dynamic_cast<PhysicsListener*>(c));
    }
}

struct SideRefs {
    Handle<SceneObject> bodyObject;
    Handle<SceneObject> colliderObject;
    Handle<Component> collider;
    Handle<Component> rigidbody;
    glm::vec3 velocity{0.0f};
};

SideRefs RefsOf(PhysicsBody* b, int child) {
    SideRefs r;
    Collider* c = b->ColliderAt(child);
    // ColliderAt gives null for an unmatched index among several colliders; the first one then
    // stands in.
    if (!c && b->kind == PhysicsBody::Kind::Moving && !b->colliders.empty()) c = b->colliders[0];
    if (c) {
        r.collider = c->GetHandle();
        r.colliderObject = c->GetSceneObject()->GetHandle();
    }
    if (b->rigidbody) r.rigidbody = b->rigidbody->GetHandle();
    if (SceneObject* owner = b->Owner()) r.bodyObject = owner->GetHandle();
    r.velocity = VelocityOf(b);
    return r;
}

void Deliver(const ContactEvent& e, const SideRefs& self, const SideRefs& other, bool flipNormal) {
    auto* otherCollider = static_cast<Collider*>(other.collider.Get());
    if (!otherCollider) return;
    if (e.contact.trigger) {
        ForListeners(self.bodyObject.Get(), self.colliderObject.Get(), [&](PhysicsListener& l) {
            // Checked for each listener, because an earlier callback may have destroyed the other
            // collider.
            if (!other.collider) return;
            if (e.kind == ContactEvent::Kind::Enter) l.OnTriggerEnter(*otherCollider);
            else if (e.kind == ContactEvent::Kind::Stay) l.OnTriggerStay(*otherCollider);
            else l.OnTriggerExit(*otherCollider);
        });
        return;
    }
    // Shared by all deliveries and overwritten by the next one, so a listener that wants to keep
    // the data must copy it.
    static Collision col;   // its point list keeps its room from contact to contact
    col.collider = otherCollider;
    col.rigidbody = static_cast<Rigidbody*>(other.rigidbody.Get());
    col.gameObject = other.bodyObject ? other.bodyObject.Get() : other.colliderObject.Get();
    col.relativeVelocity = other.velocity - self.velocity;
    const ContactPoint* first = e.points->data() + e.contact.firstPoint;
    col.contacts.assign(first, first + e.contact.pointCount);
    // Stored normals point towards key.a; flipping them for key.b means a listener sees normals
    // that point towards its own side.
    if (flipNormal)
        for (auto& p : col.contacts) p.normal = -p.normal;
    ForListeners(self.bodyObject.Get(), self.colliderObject.Get(), [&](PhysicsListener& l) {
        if (!other.collider) return;
        if (e.kind == ContactEvent::Kind::Enter) l.OnCollisionEnter(col);
        else if (e.kind == ContactEvent::Kind::Stay) l.OnCollisionStay(col);
        else l.OnCollisionExit(col);
    });
}
}   // namespace

void PhysicsInternal::ProcessContacts() {
    WorldState& s = State();
    CollectTouching();
    // Both lists are sorted by key: one walk tells the new, the lasting and the ended pairs.
    static std::vector<ContactEvent> events;
    events.clear();
    // With pairs A and C before and A and B now, the walk gives Stay for A and Enter for B, and
    // steps over C. The second loop then adds Exit for C.
    size_t i = 0, j = 0;
    while (i < s.nextPairs.size() || j < s.pairs.size()) {
        if (j == s.pairs.size() || (i < s.nextPairs.size() && KeyLess(s.nextPairs[i].key, s.pairs[j].key))) {
            events.push_back({ContactEvent::Kind::Enter, s.nextPairs[i].key, s.nextPairs[i].contact, &s.nextPoints});
            ++i;
        } else if (i == s.nextPairs.size() || KeyLess(s.pairs[j].key, s.nextPairs[i].key)) {
            ++j;   // ended: told after the lasting and new ones, as before
        } else {
            events.push_back({ContactEvent::Kind::Stay, s.nextPairs[i].key, s.nextPairs[i].contact, &s.nextPoints});
            ++i, ++j;
        }
    }
    for (i = 0, j = 0; j < s.pairs.size(); ++j) {
        while (i < s.nextPairs.size() && KeyLess(s.nextPairs[i].key, s.pairs[j].key)) ++i;
        if (i < s.nextPairs.size() && SameKey(s.nextPairs[i].key, s.pairs[j].key)) continue;
        events.push_back({ContactEvent::Kind::Exit, s.pairs[j].key, s.pairs[j].contact, &s.nextPoints});
    }
    // Ended pairs keep their points: they move to the end of the new point list.
    for (ContactEvent& e : events) {
        if (e.kind != ContactEvent::Kind::Exit) continue;
        const uint32_t moved = uint32_t(s.nextPoints.size());
        // After the swap the old list is the one to be cleared on the next run, so the ended
        // pairs' points are copied and a single list serves all events.
        for (uint32_t k = 0; k < e.contact.pointCount; ++k) s.nextPoints.push_back(s.pairPoints[e.contact.firstPoint + k]);
        e.contact.firstPoint = moved;
    }
    std::swap(s.pairs, s.nextPairs);
    std::swap(s.pairPoints, s.nextPoints);
    // The swap moved the new points into pairPoints, so the pointers set above would now lead to
    // the old list.
    for (ContactEvent& e : events) e.points = &s.pairPoints;   // removing a body leaves the points alone
    // Everything is resolved to handles before the first callback: callbacks may remove bodies.
    struct Resolved {
        ContactEvent event;
        SideRefs a, b;
    };
    static std::vector<Resolved> resolved;
    resolved.clear();
    // The body pointers in the keys can still be read here, as DestroyBody purges its pairs. Once
    // callbacks run they may dangle, so Deliver works from the handles and the copied velocity.
    for (auto& e : events) resolved.push_back({e, RefsOf(e.key.a, e.contact.childA), RefsOf(e.key.b, e.contact.childB)});
    for (auto& r : resolved) {
        Deliver(r.event, r.a, r.b, false);
        Deliver(r.event, r.b, r.a, true);
    }
    resolved.clear();   // lets go of the handles
}
