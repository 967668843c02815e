/*
 * Holds the scene's side of physics: what bodies, colliders and hinges are set to, and the queries
 * over colliders. An outline is cut into convex pieces once, through a shared cache, and `InWorld`
 * carries the pieces into world space when a query or the simulation asks for them. Setters do not
 * touch the simulation; they leave flags, or drop a link, that `PhysicsWorld` acts on in its next
 * step. Enabling a component enters it in `PhysicsWorld`, while disabling one leaves its entry for
 * the next step to remove.
 */
#include "Platform/Physics/Physics.h"

#include "Platform/Core/PerRun.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Scene/Fields.h"
#include "Platform/Scene/Node.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>

namespace Platform {
namespace {

// The corners are 22.5 degrees apart and lie on the circle, so the sides cut inside it: for a
// radius of 1 the middle of a side is about 0.98 from the centre.
constexpr int CircleSides = 16;

Polygon Circle(float radius) {
    Polygon points;
    for (int side = 0; side < CircleSides; ++side)
        points.push_back(Rotated(Vec2(radius, 0), 360.0f * static_cast<float>(side) / CircleSides));
    return points;
}

/// Orders outlines by the bits of their points, which keeps the order strict whatever the numbers.
struct OutlineOrder {
    // Comparing floats with `<` would break the map's ordering on a NaN. The price is that 0 and
    // -0 count as different points, which merely costs another cut.
    bool operator()(const Polygon& first, const Polygon& second) const {
        const auto bits = [](Vec2 point) {
            return std::pair(std::bit_cast<std::uint32_t>(point.x), std::bit_cast<std::uint32_t>(point.y));
        };
        return std::ranges::lexicographical_compare(first, second, {}, bits, bits);
    }
};

/// Outlines cut before, with their pieces. Cutting was most of the work of building a level: every screw brings two
/// circles, all alike, and a board's outline is cut while its level is still coming (`PolygonCollider::CutAhead`).
/// Emptied when full, so that it holds a few levels' boards at most.
struct CutOutlines {
    static constexpr size_t Most = 512;

    // The reference lasts only until a later call empties the map, so a caller that keeps the
    // pieces must copy them. An outline that gave no pieces is remembered as well, as an empty
    // list.
    const std::vector<Polygon>& PiecesOf(const Polygon& outline) {
        if (const auto known = pieces.find(outline); known != pieces.end())
            return known->second;
        std::vector<Polygon> cut = SplitIntoConvexPieces(outline, MaxPieceVertices);
        if (pieces.size() >= Most)
            pieces.clear();
        return pieces.emplace(outline, std::move(cut)).first->second;
    }

    std::map<Polygon, std::vector<Polygon>, OutlineOrder> pieces;
};
PerRun<CutOutlines> cutOutlines;

template <class Test>
std::vector<Ref<PolygonCollider>> FindColliders(Test test) {
    std::vector<Ref<PolygonCollider>> found;
    // The list may still hold colliders that were disabled or destroyed since the last step, hence
    // the checks before `test`.
    for (const Ref<PolygonCollider>& collider : PhysicsWorld::Current().Colliders()) {
        if (collider && collider->IsActiveAndEnabled() && test(*collider))
            found.push_back(collider);
    }
    return found;
}

} // namespace

REGISTER_COMPONENT(RigidBody);
REGISTER_COMPONENT(PolygonCollider);
REGISTER_COMPONENT(HingeJoint);

void RigidBody::SetType(BodyType type) {
    // Setting the type that the body already has leaves its motion alone.
    if (std::exchange(_type, type) == type)
        return;
    SetVelocity({});
    SetAngularVelocity(0);
}

void RigidBody::SetMass(float mass) {
    // Written as a negation so that NaN is refused too.
    if (!(mass > 0))
        throw Error("A body's mass must be above zero");
    _mass = mass;
    // The mass reaches the simulation as a density spread over the shapes, so these have to be
    // built again.
    _shapeIsStale = true;
}

void RigidBody::SetDrag(float linear, float angular) {
    _linearDrag = linear;
    _angularDrag = angular;
}

void RigidBody::SetVelocity(Vec2 velocity) {
    _velocity = velocity;
    // Tells the next step to hand the velocity to the simulation. `PhysicsWorld::ReadBack` writes
    // `_velocity` without this flag, so values that came from the simulation are not sent back to
    // it.
    _velocityWasSet = true;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    _velocityWasSet = true;
}

void RigidBody::Describe(Fields& fields) {
    fields("type", _type);
    fields("mass", _mass);
    fields("gravityScale", _gravityScale);
    fields("linearDrag", _linearDrag);
    fields("angularDrag", _angularDrag);
}

void RigidBody::OnEnable() {
    // The field may have been filled through `Describe`, which bypasses the check; this applies
    // it.
    SetMass(_mass);
    PhysicsWorld::Current().Add(*this);
}

void RigidBody::OnDisable() {
    SetVelocity({});
    SetAngularVelocity(0);
    _force = {};
}

void PolygonCollider::CutAhead(const Polygon& points) {
    cutOutlines->PiecesOf(points);
}

void PolygonCollider::SetPoints(Polygon points) {
    // Copied and checked before a member changes, so a faulty outline throws and leaves the
    // collider as it was.
    std::vector<Polygon> pieces = cutOutlines->PiecesOf(points);
    if (pieces.empty())
        throw Error("A collider's outline must have an area and must not cross itself");
    _points = std::move(points);
    _pieces = std::move(pieces);
    _radius = 0;
    Invalidate();
}

void PolygonCollider::SetTrigger(bool trigger) {
    // The collision filter is fixed when a shape is created, so a changed trigger needs new shapes
    // as much as a changed outline does.
    _trigger = trigger;
    Invalidate();
}

// Unlinks the collider from its body. The body is marked first, so that it rebuilds without the
// old shapes; the next step then looks for the body afresh, which may be another one if the node
// has moved in the tree.
void PolygonCollider::Invalidate() {
    _inWorld.reset();
    if (_body)
        _body->_shapeIsStale = true;
    _body = nullptr;
}

const PolygonCollider::WorldShape& PolygonCollider::InWorld() const {
    const Affine2 toWorld = GetNode().WorldMatrix();
    // An exact comparison of matrices stands in for change notices from the node and its
    // ancestors.
    if (_inWorld && _inWorld->toWorld == toWorld)
        return *_inWorld;

    Vec2 low = toWorld.Apply(_points.empty() ? Vec2() : _points.front());
    Vec2 high = low;
    // A node scaled to nothing has no pieces, so nothing overlaps it and its bounds shrink to a
    // single point.
    std::vector<Polygon> pieces = toWorld.Determinant() == 0 ? std::vector<Polygon>() : _pieces;
    for (Polygon& piece : pieces) {
        for (Vec2& point : piece) {
            point = toWorld.Apply(point);
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
        // Mirroring turns the winding round: (0,0), (1,0), (1,1) under an x scale of -1 runs
        // clockwise. Reversing restores it, which the sum of signed areas in
        // `PhysicsWorld::BuildShapes` relies on.
        if (toWorld.Determinant() < 0)
            std::ranges::reverse(piece);
    }
    return _inWorld.emplace(WorldShape{toWorld, std::move(pieces), {low, high}});
}

Rect PolygonCollider::Bounds() const {
    return InWorld().bounds;
}

bool PolygonCollider::Contains(Vec2 worldPoint) const {
    return std::ranges::any_of(InWorld().pieces,
                               [&](const Polygon& piece) { return ConvexContains(piece, worldPoint); });
}

bool PolygonCollider::Overlaps(const PolygonCollider& other) const {
    const WorldShape& mine = InWorld();
    const WorldShape& theirs = other.InWorld();
    // The rectangles are compared first, which spares most distant pairs the test of piece against
    // piece.
    return mine.bounds.Overlaps(theirs.bounds) && std::ranges::any_of(mine.pieces, [&](const Polygon& piece) {
               return std::ranges::any_of(theirs.pieces,
                                          [&](const Polygon& their) { return ConvexOverlap(piece, their); });
           });
}

void PolygonCollider::Describe(Fields& fields) {
    fields("points", _points);
    fields("radius", _radius);
    fields("trigger", _trigger);
    fields("friction", _friction);
    fields("bounciness", _bounciness);
}

void PolygonCollider::OnAwake() {
    // A radius wins over points. `SetPoints` then clears it, so from here on the circle is an
    // ordinary outline. Points that already have pieces were set in code and are not cut again.
    if (_radius > 0)
        SetPoints(Circle(_radius));
    else if (!_points.empty() && _pieces.empty())
        SetPoints(_points);
}

void PolygonCollider::OnEnable() {
    PhysicsWorld::Current().Add(*this);
}

void PolygonCollider::OnDisable() {
    Invalidate();
}

void HingeJoint::SetConnectedBody(Ref<RigidBody> body) {
    _connectedBody = body;
    // The missing anchor tells the next step to drop the old joint and to choose a new pin point.
    _connectedAnchor.reset();
}

void HingeJoint::LimitTurn(float lowerDegrees, float upperDegrees) {
    // Both limits are pulled to include 0, the present angle: (10, 30) becomes (0, 30).
    _turnLimit = {std::min(lowerDegrees, 0.0f), std::max(upperDegrees, 0.0f)};
}

void HingeJoint::Describe(Fields& fields) {
    fields("connectedBody", _connectedBody);
    fields("anchor", _anchor);
}

void HingeJoint::OnEnable() {
    PhysicsWorld::Current().Add(*this);
}

std::vector<Ref<PolygonCollider>> Physics::OverlapPoint(Vec2 worldPoint) {
    return FindColliders([&](const PolygonCollider& collider) { return collider.Contains(worldPoint); });
}

std::vector<Ref<PolygonCollider>> Physics::OverlapCollider(const PolygonCollider& collider) {
    return FindColliders([&](const PolygonCollider& other) { return &other != &collider && other.Overlaps(collider); });
}

std::vector<Ref<PolygonCollider>> Physics::CollidersAbove(int layer) {
    return FindColliders([&](const PolygonCollider& collider) { return collider.GetNode().Layer() > layer; });
}

} // namespace Platform
