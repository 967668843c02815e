#pragma once

#include "Platform/Physics/Physics.h"

#include <memory>

class b2World;
class b2Body;
class b2Joint;

namespace Platform {

constexpr size_t MaxPieceVertices = 8;

/// The simulation behind the physics components; only this folder includes it.
///
/// The components say what should be, and each step begins by making the simulation match. So no component ever holds
/// a pointer into it, and the order in which things are enabled, connected and destroyed does not matter.
class PhysicsWorld : public Object {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld& Current();

    void Add(RigidBody& body);
    void Add(PolygonCollider& collider);
    void Add(HingeJoint& hinge);

    /// May hold colliders that were destroyed or disabled since the last step.
    const std::vector<Ref<PolygonCollider>>& Colliders() const { return _colliders; }

private:
    /// Poses are kept in the parent's space, where they stay true when an ancestor moves.
    struct LocalPose {
        Vec2 position;
        float rotation = 0;

        bool operator==(const LocalPose&) const = default;
    };

    struct Body {
        Ref<RigidBody> component;
        b2Body* simulated = nullptr;
        Affine2 parentToWorld;
        Vec2 scale;
        int layer = 0;
        LocalPose previous, current; // Before and after the last step.
        LocalPose shown;             // What the node was last given; anything else there is somebody's move.
        std::optional<Vec2> pin;     // Where a hinge holds it to something that does not give way.
        bool locked = false;         // Held so at two points.
    };

    struct Hinge {
        Ref<HingeJoint> component;
        Ref<RigidBody> own;
        b2Joint* simulated = nullptr;
    };

    void Step(float seconds);
    void ShowBetweenSteps(float share);

    void DropTheInactive();
    void FollowNode(Body& body);
    void BuildShapes(Body& body);
    void Connect(Hinge& hinge);
    void Disconnect(Hinge& hinge);
    void DisconnectAll(const Body& body);
    void Prepare(Body& body);
    void ReadBack(Body& body);
    Body* Find(const Ref<RigidBody>& component);
    static LocalPose PoseOf(const Body& body);
    static void Show(Body& body, LocalPose pose);

    std::unique_ptr<b2World> _world;
    std::vector<Body> _bodies;
    std::vector<Ref<PolygonCollider>> _colliders;
    std::vector<Hinge> _hinges;
};

} // namespace Platform
