#pragma once
// The physics world: every enabled collider and body of the loaded scenes, simulated at the
// fixed step Time::fixedDeltaTime (0.02 s). The engine runs it before the updates of each frame:
// as many steps as the frame's (scaled) time allows, several when a frame is long, at most
// maxStepsPerFrame (the rest of a very long frame is dropped so the game never spirals).
// Each step: objects moved by game code carry their colliders and bodies along, the simulation
// advances, bodies write their poses back to their objects, then contact callbacks are sent.
#include <cstdint>

class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    static inline int maxStepsPerFrame = 8;

    // Time passes: runs the fixed steps it is due (the engine hook calls this every frame).
    static void Advance(float seconds);
    // One fixed step now.
    static void Step();
    // Puts every collider and body where its object now is (queries do this themselves once a
    // frame; call it after moving things when a query must see them in the same frame).
    static void SyncTransforms();

    static int64_t StepCount();      // steps run since start
    static int BodyCount();          // physics objects in the world
    static int ContactPairCount();   // pairs touching after the last step

    // Gravity in units per second squared (default (0, −9.81, 0)).
    static void SetGravity(float x, float y, float z);

    // Used by the physics components and queries.
    static void AddCollider(Collider* collider);
    static void RemoveCollider(Collider* collider);
    static void AddRigidbody(Rigidbody* body);
    static void RemoveRigidbody(Rigidbody* body);
    // Brings structure and poses up to date for a query; cheap when nothing changed this frame.
    static void PrepareQuery();
};
