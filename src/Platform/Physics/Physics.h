#pragma once

#include "Platform/Physics/Polygon.h"
#include "Platform/Scene/Component.h"

#include <optional>
#include <vector>

// Lengths are world units, angles degrees, and gravity is 9.81 downwards. Things collide only with things on the same
// node layer. Changes reach the simulation with its next fixed step; queries see them at once.

namespace Platform {

enum class BodyType {
    Dynamic,   ///< moved by gravity, forces, hinges and contacts
    Kinematic, ///< moved only by its velocity or through its node
    Static,
};
ENUM_NAMES(BodyType, Dynamic, Kinematic, Static);

/// Lets the simulation move its node, smoothly between the fixed steps. The body exists only while the node is active.
/// Moving or scaling the node, or any ancestor, takes the body, its shapes and its hinges along.
class RigidBody : public Component {
public:
    BodyType Type() const { return _type; }
    /// A change of type stops the body.
    void SetType(BodyType type);

    /// The whole mass, whatever the size; 1 unless set.
    void SetMass(float mass);
    void SetGravityScale(float scale) { _gravityScale = scale; }
    /// The share of the speed lost in a second, roughly.
    void SetDrag(float linear, float angular);

    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 velocity);
    /// Degrees a second, counter-clockwise.
    float AngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(float degreesPerSecond);
    /// Acts on the centre of mass for the length of the next fixed step.
    void AddForce(Vec2 force) { _force += force; }

    /// Fields: type (dynamic, kinematic, static), mass, gravityScale, linearDrag, angularDrag.
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class PolygonCollider;

    BodyType _type = BodyType::Dynamic;
    float _mass = 1;
    float _gravityScale = 1;
    float _linearDrag = 0;
    float _angularDrag = 0.05f;

    Vec2 _velocity;
    float _angularVelocity = 0;
    Vec2 _force;
    bool _velocityWasSet = false;
    bool _shapeIsStale = true;
    size_t _indexInWorld = 0; // Only as good as the entry that it leads to.
};

/// A solid outline in its node's space, concave or not. It belongs to the nearest body at or above its node; where
/// there is none, its node is given a static one.
class PolygonCollider : public Component {
public:
    const Polygon& Points() const { return _points; }
    /// Throws for an outline that has no area or crosses itself.
    void SetPoints(Polygon points);
    /// Cuts an outline into the convex pieces that the simulation takes, ahead of the collider that will have it, so
    /// that waking that collider only looks them up. A faulty outline is left for its collider to report.
    static void CutAhead(const Polygon& points);

    /// A trigger answers queries but collides with nothing.
    void SetTrigger(bool trigger);

    /// The world rectangle around the outline as it stands now, active or not.
    Rect Bounds() const;
    bool Contains(Vec2 worldPoint) const;
    bool Overlaps(const PolygonCollider& other) const;

    /// Fields: points ("x y, x y, ...") or radius (a circle), trigger, friction, bounciness.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    struct WorldShape {
        Affine2 toWorld;
        std::vector<Polygon> pieces;
        Rect bounds;
    };

    const WorldShape& InWorld() const;
    void Invalidate();

    Polygon _points;
    float _radius = 0;
    bool _trigger = false;
    float _friction = 0.2f;
    float _bounciness = 0;

    std::vector<Polygon> _pieces;
    mutable std::optional<WorldShape> _inWorld;
    Ref<RigidBody> _body;
};

/// Pins the connected body to this node's body (found as a collider's is), free to turn. The pin goes through the
/// connected body wherever that lies under the anchor when the two first meet in a step. The two do not collide.
class HingeJoint : public Component {
public:
    Ref<RigidBody> ConnectedBody() const { return _connectedBody; }
    /// A hinge without a connected body holds nothing.
    void SetConnectedBody(Ref<RigidBody> body);
    /// Lets the connected body turn about the pin only so far, in degrees either way (the lower one at most 0, the
    /// upper one at least 0) from where it stands in the next step.
    void LimitTurn(float lowerDegrees, float upperDegrees);

    /// Fields: connectedBody, anchor (in this node's space).
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;

private:
    friend class PhysicsWorld;

    Ref<RigidBody> _connectedBody;
    Vec2 _anchor;
    std::optional<Vec2> _connectedAnchor; // In the connected node's space, so that it scales with it.
    /// Waits for the next step, which sets it about the angle of that moment.
    std::optional<std::pair<float, float>> _turnLimit;
};

/// Queries over the enabled colliders of active nodes, on all layers, triggers included. Each collider is reported
/// once, in the order in which they were enabled.
namespace Physics {

std::vector<Ref<PolygonCollider>> OverlapPoint(Vec2 worldPoint);
/// All others that overlap `collider`, which need not be active itself.
std::vector<Ref<PolygonCollider>> OverlapCollider(const PolygonCollider& collider);
/// All whose nodes lie on a layer above `layer`, overlapping anything or not.
std::vector<Ref<PolygonCollider>> CollidersAbove(int layer);

} // namespace Physics

} // namespace Platform
