#include "engine/physics/PhysicsWorldState.h"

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
};

std::map<PairKey, PairContact> CollectTouching() {
    std::map<PairKey, PairContact> now;
    btCollisionDispatcher* d = State().dispatcher.get();
    int count = d->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        PhysicsBody* b0 = PhysicsWorldAccess::BodyOf(m->getBody0());
        PhysicsBody* b1 = PhysicsWorldAccess::BodyOf(m->getBody1());
        if (!b0 || !b1 || b0 == b1) continue;
        bool swap = b1 < b0;
        PairKey key{swap ? b1 : b0, swap ? b0 : b1};
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > CONTACT_OFFSET) continue;
            auto [it, fresh] = now.try_emplace(key);
            PairContact& pc = it->second;
            int idxA = swap ? pt.m_index1 : pt.m_index0;
            int idxB = swap ? pt.m_index0 : pt.m_index1;
            if (fresh) {
                pc.childA = idxA;
                pc.childB = idxB;
                Collider* ca = key.a->ColliderAt(idxA);
                Collider* cb = key.b->ColliderAt(idxB);
                pc.trigger = (ca && ca->isTrigger) || (cb && cb->isTrigger);
            }
            // Bullet's normal points from body 1 towards body 0.
            glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
            if (swap) normal = -normal;
            glm::vec3 point = ToGlm(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            pc.points.push_back({point, normal, float(pt.getDistance())});
        }
    }
    return now;
}

glm::vec3 VelocityOf(PhysicsBody* b) {
    btRigidBody* r = b->Rigid();
    return r ? ToGlm(r->getLinearVelocity()) : glm::vec3(0.0f);
}

template <class Fn>
void ForListeners(SceneObject* bodyObject, SceneObject* colliderObject, const Fn& fn) {
    SceneObject* objects[2] = {bodyObject, colliderObject == bodyObject ? nullptr : colliderObject};
    for (SceneObject* o : objects) {
        if (!o || o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        std::vector<Handle<Component>> targets;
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
            if (!other.collider) return;
            if (e.kind == ContactEvent::Kind::Enter) l.OnTriggerEnter(*otherCollider);
            else if (e.kind == ContactEvent::Kind::Stay) l.OnTriggerStay(*otherCollider);
            else l.OnTriggerExit(*otherCollider);
        });
        return;
    }
    Collision col;
    col.collider = otherCollider;
    col.rigidbody = static_cast<Rigidbody*>(other.rigidbody.Get());
    col.gameObject = other.bodyObject ? other.bodyObject.Get() : other.colliderObject.Get();
    col.relativeVelocity = other.velocity - self.velocity;
    col.contacts = e.contact.points;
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
    std::map<PairKey, PairContact> now = CollectTouching();
    std::vector<ContactEvent> events;
    for (auto& [key, contact] : now) {
        bool known = s.pairs.count(key) > 0;
        events.push_back({known ? ContactEvent::Kind::Stay : ContactEvent::Kind::Enter, key, contact});
    }
    for (auto& [key, contact] : s.pairs)
        if (!now.count(key)) events.push_back({ContactEvent::Kind::Exit, key, contact});
    s.pairs = std::move(now);
    // Everything is resolved to handles before the first callback: callbacks may remove bodies.
    struct Resolved {
        ContactEvent event;
        SideRefs a, b;
    };
    std::vector<Resolved> resolved;
    resolved.reserve(events.size());
    for (auto& e : events) resolved.push_back({e, RefsOf(e.key.a, e.contact.childA), RefsOf(e.key.b, e.contact.childB)});
    for (auto& r : resolved) {
        Deliver(r.event, r.a, r.b, false);
        Deliver(r.event, r.b, r.a, true);
    }
}
