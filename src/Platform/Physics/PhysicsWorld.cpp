/*
 * Keeps a Box2D world and the scene nodes in agreement, in both directions. A fixed step drops
 * what is no longer live, finds a body for each hinge and collider, carries node changes into the
 * simulation, connects hinges, runs the solver and writes the new poses to the nodes. Between
 * steps, `Update` shows poses blended from the last two. The state that ties this together is
 * `shown`, the pose last written to a node: when the node holds something else, other code has
 * moved it and the simulation follows the node.
 */
#include "Platform/Physics/PhysicsWorld.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"
#include "Platform/Scene/Node.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// `BuildShapes` copies a piece into an array of `b2_maxPolygonVertices` points.
static_assert(MaxPieceVertices <= b2_maxPolygonVertices);

constexpr float Gravity = 9.81f;
constexpr int VelocityIterations = 10;
constexpr int PositionIterations = 6;
/// Two pins closer than this are one axle.
constexpr float SamePinDistance = 0.02f;

PerRun<PhysicsWorld> world;

b2Vec2 ToEngine(Vec2 vector) {
    return {vector.x, vector.y};
}

Vec2 FromEngine(b2Vec2 vector) {
    return {vector.x, vector.y};
}

Affine2 ParentToWorld(const Node& node) {
    return node.Parent() ? node.Parent()->WorldMatrix() : Affine2();
}

bool IsLive(const auto& component) {
    return component && component->IsActiveAndEnabled();
}

// May add a component, whose `OnEnable` appends to `_bodies`. It must not run while `_bodies` is
// being looped over or while a pointer from `Find` is in use.
Ref<RigidBody> BodyFor(Node& node) {
    if (Ref<RigidBody> body = node.GetComponentInParent<RigidBody>())
        return body;
    Ref<RigidBody> body = node.AddComponent<RigidBody>();
    body->SetType(BodyType::Static);
    return body;
}

/// The solver cannot take a piece that is thinner than its own tolerance.
bool IsSolid(const Polygon& piece) {
    float perimeter = glm::distance(piece.back(), piece.front());
    for (size_t i = 1; i < piece.size(); ++i)
        perimeter += glm::distance(piece[i - 1], piece[i]);
    // A long strip of length L and width w has an area of L * w and half a perimeter of about L,
    // so the test asks roughly whether w exceeds the tolerance.
    return std::abs(SignedArea(piece)) > b2_linearSlop * perimeter / 2;
}

// Sleeping bodies are not simulated, so one that rested on a body which moves or vanishes would
// hang in the air. This has to come before a body is destroyed, since its contact and joint lists
// go with it.
void WakeWithNeighbours(b2Body& body) {
    body.SetAwake(true);
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next)
        edge->other->SetAwake(true);
    for (b2JointEdge* edge = body.GetJointList(); edge; edge = edge->next)
        edge->other->SetAwake(true);
}

} // namespace

PhysicsWorld::PhysicsWorld() : _world(std::make_unique<b2World>(b2Vec2(0, -Gravity))) {
    Engine::On(Phase::Physics).Connect(this, [this] { Step(Time::FixedDelta); });
    Engine::On(Phase::Update).Connect(this, [this] { ShowBetweenSteps(Time::FixedFraction()); });
}

// Defined here, where `b2World` is a complete type, as deleting it requires.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
    return *world;
}

void PhysicsWorld::Add(RigidBody& body) {
    if (Find(&body))
        return;
    body._indexInWorld = _bodies.size();
    _bodies.push_back({.component = &body});
}

void PhysicsWorld::Add(PolygonCollider& collider) {
    const Ref<PolygonCollider> added = &collider;
    // A component that is disabled and enabled again between two steps is still listed, and keeps
    // its place.
    if (std::ranges::find(_colliders, added) == _colliders.end())
        _colliders.push_back(added);
}

void PhysicsWorld::Add(HingeJoint& hinge) {
    const Ref<HingeJoint> added = &hinge;
    if (std::ranges::find(_hinges, added, &Hinge::component) == _hinges.end())
        _hinges.push_back({.component = added});
}

// The stored index may be out of date, so it counts only if the entry there names the same
// component. `component` must not be null, and the result is good only until `_bodies` changes.
PhysicsWorld::Body* PhysicsWorld::Find(const Ref<RigidBody>& component) {
    const size_t index = component->_indexInWorld;
    return index < _bodies.size() && _bodies[index].component == component ? &_bodies[index] : nullptr;
}

void PhysicsWorld::Step(float seconds) {
    DropTheInactive();
    // Hinges first, so that a collider below a hinge joins the body that the hinge is given.
    for (Hinge& hinge : _hinges) {
        if (!hinge.own)
            hinge.own = BodyFor(hinge.component->GetNode());
    }
    for (const Ref<PolygonCollider>& collider : _colliders) {
        if (!collider->_body) {
            collider->_body = BodyFor(collider->GetNode());
            collider->_body->_shapeIsStale = true;
        }
    }

    for (Body& body : _bodies)
        FollowNode(body);
    // Needs all bodies to exist and to stand where their nodes are, so `FollowNode` has to be
    // through with every one of them.
    for (Hinge& hinge : _hinges)
        Connect(hinge);
    // Comes after all hinges, because only then is `locked` settled.
    for (Body& body : _bodies)
        Prepare(body);
    _world->Step(seconds, VelocityIterations, PositionIterations);
    for (Body& body : _bodies)
        ReadBack(body);
}

// Joints go before bodies: Box2D destroys a body's joints along with it, which would leave
// `Hinge::simulated` pointing at freed memory.
void PhysicsWorld::DropTheInactive() {
    std::erase_if(_colliders, [](const auto& collider) { return !IsLive(collider); });
    for (Hinge& hinge : _hinges) {
        // A hinge forgets its connected anchor when it is given another body.
        if (!IsLive(hinge.component) || !hinge.component->_connectedAnchor)
            Disconnect(hinge);
    }
    std::erase_if(_hinges, [](const Hinge& hinge) { return !IsLive(hinge.component); });
    for (Body& body : _bodies) {
        // A body that was enabled and disabled between two steps has no simulated counterpart to
        // destroy.
        if (!IsLive(body.component) && body.simulated) {
            DisconnectAll(body);
            WakeWithNeighbours(*body.simulated);
            _world->DestroyBody(body.simulated);
        }
    }
    std::erase_if(_bodies, [](const Body& body) { return !IsLive(body.component); });
    // Erasing shifts the later entries, and `Find` depends on these indices.
    for (size_t i = 0; i < _bodies.size(); ++i)
        _bodies[i].component->_indexInWorld = i;
}

PhysicsWorld::LocalPose PhysicsWorld::PoseOf(const Body& body) {
    const Node& node = body.component->GetNode();
    return {node.LocalPosition(), node.LocalRotation()};
}

void PhysicsWorld::Show(Body& body, LocalPose pose) {
    if (pose == body.shown)
        return;
    Node& node = body.component->GetNode();
    node.SetLocalPosition(pose.position);
    node.SetLocalRotation(pose.rotation);
    // Reads the pose back instead of keeping `pose`, so that a node which stores it slightly
    // differently is not taken for moved in the next comparison.
    body.shown = PoseOf(body);
}

void PhysicsWorld::FollowNode(Body& body) {
    const Node& node = body.component->GetNode();
    const bool isNew = !body.simulated;
    if (isNew) {
        const b2BodyDef definition;
        body.simulated = _world->CreateBody(&definition);
        // Makes `Prepare` hand over a velocity that was set before the simulated body existed.
        body.component->_velocityWasSet = true;
    }

    const bool moved = isNew || PoseOf(body) != body.shown;
    if (moved)
        body.current = body.shown = PoseOf(body);
    // The last step's result becomes the start of the blend. The node may be showing a pose in
    // between, say 1.4 on the way from 1 to 2, and is put on 2 before its matrix is used.
    body.previous = body.current;
    Show(body, body.current); // From here on, the nodes and the simulation agree.

    const Affine2 parent = ParentToWorld(node);
    if (moved || parent != body.parentToWorld) {
        // Turning a direction instead of adding angles also works under a mirroring parent: 30
        // degrees below a parent with an x scale of -1 gives a heading of 150.
        const Vec2 heading = parent.ApplyToVector(Rotated(Vec2(1, 0), body.current.rotation));
        body.simulated->SetTransform(ToEngine(parent.Apply(body.current.position)), std::atan2(heading.y, heading.x));
        WakeWithNeighbours(*body.simulated);
    }
    // Only the axes matter here. An ancestor that merely shifts leaves the shapes valid, since
    // they are stored relative to the body.
    const bool scaled = parent.xAxis != body.parentToWorld.xAxis || parent.yAxis != body.parentToWorld.yAxis ||
                        node.LocalScale() != body.scale;
    // Cleared in a statement of its own; inside the condition below, short-circuiting could leave
    // the flag set and cause a second rebuild.
    const bool stale = std::exchange(body.component->_shapeIsStale, false);
    const bool rebuild = isNew || scaled || stale || node.Layer() != body.layer;
    body.parentToWorld = parent;
    body.scale = node.LocalScale();
    body.layer = node.Layer();
    body.pin.reset();
    body.locked = false;
    if (rebuild) {
        // A joint's anchors are fixed in body space when it is made, so a change of scale would
        // leave them in the wrong place. `Connect` makes the joints anew later in the same step.
        DisconnectAll(body);
        BuildShapes(body);
    }
}

void PhysicsWorld::BuildShapes(Body& body) {
    b2Body& simulated = *body.simulated;
    WakeWithNeighbours(simulated);
    while (b2Fixture* fixture = simulated.GetFixtureList())
        simulated.DestroyFixture(fixture);

    // Collected first, because the density needs the area of all pieces together. The pointers
    // lead into the colliders' cached world shapes, which stay put as long as no node moves in
    // between.
    std::vector<std::pair<const PolygonCollider*, const Polygon*>> solids;
    float area = 0;
    for (const Ref<PolygonCollider>& collider : _colliders) {
        if (collider->_body != body.component)
            continue;
        for (const Polygon& piece : collider->InWorld().pieces) {
            if (!IsSolid(piece))
                continue;
            solids.emplace_back(&*collider, &piece);
            area += SignedArea(piece);
        }
    }

    for (const auto& [collider, piece] : solids) {
        b2Vec2 points[b2_maxPolygonVertices];
        // The pieces come in world space, already scaled; this only takes out the body's position
        // and angle.
        std::ranges::transform(*piece, points, [&](Vec2 point) { return simulated.GetLocalPoint(ToEngine(point)); });
        b2PolygonShape shape;
        shape.Set(points, static_cast<int>(piece->size()));

        b2FixtureDef definition;
        definition.shape = &shape;
        // Spreads the mass by area: a mass of 2 over pieces of 1 and 3 gives a density of 0.5,
        // thus 0.5 and 1.5. Triggers take their share as well.
        definition.density = body.component->_mass / area;
        definition.friction = collider->_friction;
        definition.restitution = collider->_bounciness;
        // Members of one positive group always collide, and the empty mask rules out everything else.
        definition.filter.maskBits = 0;
        // The 1 is added because group 0 means no group, which would leave layer 0 without
        // collisions. A trigger gets exactly that.
        definition.filter.groupIndex = static_cast<int16>(collider->_trigger ? 0 : body.layer + 1);
        simulated.CreateFixture(&definition);
    }
}

void PhysicsWorld::Connect(Hinge& hinge) {
    HingeJoint& joint = *hinge.component;
    if (!joint._connectedBody)
        return;
    Body* own = Find(hinge.own);
    Body* connected = Find(joint._connectedBody);
    if (!own || !connected || own == connected)
        return;

    const Vec2 anchor = joint.GetNode().WorldMatrix().Apply(joint._anchor);
    if (!hinge.simulated) {
        const Affine2 connectedToWorld = connected->component->GetNode().WorldMatrix();
        if (connectedToWorld.Determinant() == 0)
            return;
        // Chosen once and then kept, so a joint that is made again holds the connected body at the
        // same spot of its outline.
        if (!joint._connectedAnchor)
            joint._connectedAnchor = connectedToWorld.Inverse().Apply(anchor);

        b2RevoluteJointDef definition;
        definition.Initialize(own->simulated, connected->simulated, ToEngine(anchor));
        // `Initialize` places both anchors at the same world point. The connected body may have
        // shifted since its anchor was chosen, so its side is replaced by the remembered one.
        definition.localAnchorB =
            connected->simulated->GetLocalPoint(ToEngine(connectedToWorld.Apply(*joint._connectedAnchor)));
        hinge.simulated = _world->CreateJoint(&definition);
    }
    // Taken out, so it is applied once, around the angle of this moment: limits of -30 and 45 at
    // an angle of 10 become -20 and 55.
    if (const auto limit = std::exchange(joint._turnLimit, std::nullopt)) {
        auto& revolute = static_cast<b2RevoluteJoint&>(*hinge.simulated);
        const float now = revolute.GetJointAngle();
        revolute.SetLimits(now + limit->first * DegToRad, now + limit->second * DegToRad);
        revolute.EnableLimit(true);
    }

    if (own->component->_type == BodyType::Static) {
        // Pins at (0,0) and (1,0) lock the body, while (0,0) and (0.01,0) act as one axle and
        // leave it free to turn. The `|=` keeps a lock that an earlier hinge found in this step.
        connected->locked |= connected->pin && glm::distance(*connected->pin, anchor) > SamePinDistance;
        connected->pin = anchor;
    }
}

void PhysicsWorld::Disconnect(Hinge& hinge) {
    // Leaves null behind, so disconnecting twice does no harm and `Connect` sees that a joint is
    // needed.
    if (hinge.simulated)
        _world->DestroyJoint(std::exchange(hinge.simulated, nullptr));
}

void PhysicsWorld::DisconnectAll(const Body& body) {
    for (Hinge& hinge : _hinges) {
        if (hinge.simulated &&
            (hinge.simulated->GetBodyA() == body.simulated || hinge.simulated->GetBodyB() == body.simulated))
            Disconnect(hinge);
    }
}

void PhysicsWorld::Prepare(Body& body) {
    RigidBody& settings = *body.component;
    b2Body& simulated = *body.simulated;

    // A body on two fixed pins cannot move. Left to the solver it would sag and tremble under whatever leans on it.
    if (body.parentToWorld.Determinant() == 0 || settings._type == BodyType::Static || body.locked)
        simulated.SetType(b2_staticBody);
    else
        simulated.SetType(settings._type == BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody);

    // Without shapes there is no area to carry the mass, so it is set directly, with the centre at
    // the body's origin. This must follow `SetType`, which computes the mass afresh from the
    // shapes.
    if (!simulated.GetFixtureList()) {
        const b2MassData point{settings._mass, b2Vec2(0, 0), settings._mass};
        simulated.SetMassData(&point);
    }
    simulated.SetGravityScale(settings._gravityScale);
    simulated.SetLinearDamping(settings._linearDrag);
    simulated.SetAngularDamping(settings._angularDrag);
    if (std::exchange(settings._velocityWasSet, false)) {
        simulated.SetLinearVelocity(ToEngine(settings._velocity));
        simulated.SetAngularVelocity(settings._angularVelocity * DegToRad);
    }
    // Emptied as it is applied, so a force acts for one step. The `true` wakes a sleeping body,
    // which would otherwise ignore it.
    if (settings._force != Vec2())
        simulated.ApplyForceToCenter(ToEngine(std::exchange(settings._force, Vec2())), true);
}

void PhysicsWorld::ReadBack(Body& body) {
    const b2Body& simulated = *body.simulated;
    RigidBody& settings = *body.component;
    settings._velocity = FromEngine(simulated.GetLinearVelocity());
    settings._angularVelocity = simulated.GetAngularVelocity() * RadToDeg;
    // A body at rest keeps its pose. This also covers a parent scaled to nothing: `Prepare` made
    // that body static, which has no velocity, so the inverse below is not taken of a singular
    // matrix.
    if (settings._velocity == Vec2() && settings._angularVelocity == 0)
        return;

    const Affine2 toParent = body.parentToWorld.Inverse();
    const Vec2 heading = toParent.ApplyToVector(FromEngine(simulated.GetTransform().q.GetXAxis()));
    // Takes the shorter way round and lets the angle run on past a full turn: from 350 to a
    // heading of 5 the difference is 15, giving 365, so blending does not spin backwards.
    const float turn = std::remainder(AngleOf(heading) - body.previous.rotation, 360.0f);
    body.current = {toParent.Apply(FromEngine(simulated.GetPosition())), body.previous.rotation + turn};
    Show(body, body.current);
}

void PhysicsWorld::ShowBetweenSteps(float share) {
    for (Body& body : _bodies) {
        // A node that other code has moved since it was last shown is left alone; the next
        // `FollowNode` takes its pose over.
        if (body.previous != body.current && IsLive(body.component) && PoseOf(body) == body.shown) {
            Show(body, {Lerp(body.previous.position, body.current.position, share),
                        std::lerp(body.previous.rotation, body.current.rotation, share)});
        }
    }
}

} // namespace Platform
