/*
 * Runs one board of a puzzle: its look in play and in preview, its answer to a refused hammer, and
 * its motion as the screws come out. `Preview` freezes the body, hides the holes and shows a dark
 * shade; `Recover` undoes this with fades. `OnBreakScrew` acts once at most one working screw is
 * left: on the last screw it limits the turn, then spins or nudges the board, and with none left
 * it pushes the board aside. Colours are animated by tweens and restored from `_boardColor`, so a
 * new effect has to stop the one before it.
 */
#include "GameLogic/Screw/BoardItem.h"

#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/ScrewHelper.h"
#include "GameLogic/Screw/ScrewLayer.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Core/Random.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Tween/Tweens.h"

namespace GameLogic {

using namespace ScrewConstant;

namespace {

// A board on its last screw is watched for a moment and then pushed the way it wants to go, so that none stays
// balanced on end.
constexpr float OBSERVE_DELAY = 0.2f;
// In degrees, and for the speed below in degrees per second. Less than this counts as standing
// still in `AssistSwing`.
constexpr float ANGLE_THRESHOLD_DEG = 0.5f;
constexpr float ANGULAR_VEL_THRESHOLD = 2;
constexpr float HORIZONTAL_ASSIST_MULTIPLIER = 1;

/// A screw this near the centre, as a share of the smaller half-size, gives gravity no lever; the board is spun.
constexpr float CentreShare = 0.1f;
constexpr float SpinDegreesPerSecond = 25;

constexpr float FallPushPerArea = 0.12f;
constexpr float RecoverStartAlpha = 0.4f;
constexpr float OutOfSightY = -1000;
/// What dims a previewed board's outline.
constexpr std::string_view PreviewEdgeMaterial = "BoardPreviewEdge";
/// A previewed board's shade: its colour this much darker, and so opaque.
constexpr float ShadeBrightness = 0.55f;
constexpr float ShadeAlpha = 0.65f;
/// What flattens a previewed board's shade.
constexpr std::string_view PreviewShadeMaterial = "BoardPreviewShade";

bool CoinFlip() {
    return Random::Shared().Value() < 0.5f;
}

void Flash(Ref<SpriteRenderer> sprite, Color warning, Color normal) {
    // An earlier flash would go on tinting the same sprite. The normal colour is passed in rather
    // than read from the sprite, which may be half way to red when a second warning comes.
    Tweens::Kill(sprite);
    Tweens::Sequence(sprite)
        .Append(Tweens::Tint(sprite, warning, WARNING_DURATION))
        .Append(Tweens::Tint(sprite, normal, WARNING_DURATION));
}

void FadeIn(Ref<SpriteRenderer> sprite, Color to) {
    sprite->GetNode().SetActive(true);
    // `to` is a copy made by the caller, so one derived from the sprite's own colour is not
    // touched by the lowered alpha.
    sprite->SetAlpha(RecoverStartAlpha);
    Tweens::Tint(sprite, to, RECOVER_DURATION);
}

} // namespace

REGISTER_COMPONENT(HoleItem);

void HoleItem::Describe(Fields& fields) {
    fields("ScrewColor", _screwColor);
}

void HoleItem::SetSortingOrder(int sorting) {
    const Ref<SpriteRenderer> rim = GetComponent<SpriteRenderer>();
    rim->SetSortingOrder(sorting);
    rim->SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
    // For a board at 10 the mask spans 9 to 10, the order of the face and the rim; the depth
    // sprite goes to 11, beyond the mask's range.
    GetComponent<SpriteMask>()->SetRange(sorting - 1, sorting);
    if (const Ref<SpriteRenderer> depth = Depth())
        depth->SetSortingOrder(sorting + 1);
}

Ref<SpriteRenderer> HoleItem::Depth() const {
    const Ref<Node> node = GetNode().Find("Depth");
    return node ? node->GetComponent<SpriteRenderer>() : nullptr;
}

REGISTER_COMPONENT(BoardItem);

void BoardItem::Describe(Fields& fields) {
    fields("BoardSprite", _boardSprite)("EdgeSprite", _edgeSprite)("_body", _body)("_collider", _collider);
}

void BoardItem::OnAwake() {
    _holeItems = GetComponentsInChildren<HoleItem>();
}

void BoardItem::AddScrew(Ref<ScrewItem> screw) {
    ScrewHelper::AddOnce(_screwItems, screw);
}

Color BoardItem::FaceColor() const {
    // The enum's value is itself the RGB colour; the opacity is looked up separately.
    return HexToColor(static_cast<int>(_boardColor)).WithAlpha(GetBoardAlpha(_boardColor));
}

Color BoardItem::ShadeColor() const {
    return (HexToColor(static_cast<int>(_boardColor)) * ShadeBrightness).WithAlpha(ShadeAlpha);
}

void BoardItem::SetBoardColor(GameLogic::BoardColor color) {
    _boardColor = color;
    _boardSprite->SetColor(FaceColor());
    // A hidden shade is left alone, since `Preview` colours it afresh when it shows it.
    if (_shade && _shade->GetNode().ActiveSelf())
        _shade->SetColor(ShadeColor());
}

void BoardItem::SetSortingOrder(int sorting) {
    _boardSprite->SetSortingOrder(sorting);
    _edgeSprite->SetSortingOrder(sorting + 1);
    if (_shade)
        _shade->SetSortingOrder(sorting);
    for (const Ref<HoleItem>& hole : _holeItems)
        hole->SetSortingOrder(sorting);
}

void BoardItem::CheckName() {
    if (!ScrewHelper::NameHolds(GetNode(), KEY_BOARD))
        GetNode().SetName("board_" + GetNode().Name());
}

float BoardItem::GetArea() const {
    // The area of the bounding rectangle, not of the shape. Without a collider it is 0, and so is
    // the force in `Push`.
    const Rect bounds = _collider ? _collider->Bounds() : Rect{};
    return bounds.Width() * bounds.Height();
}

void BoardItem::ShowWarning() {
    _boardSprite->SetColor(FaceColor());
    Flash(_boardSprite, BOARD_WARNING_COLOR, FaceColor());
    Flash(_edgeSprite, EDGE_WARNING_COLOR, Color::White());
}

void BoardItem::RefuseHammer() {
    const bool isPreviewed = _layer && _layer->State() == LayerState::Preview;
    // The flash has to end in the look of the board's present state, or a previewed board would
    // stay in its full colour.
    const Color face = isPreviewed ? BOARD_PREVIEW_COLOR : FaceColor();
    _boardSprite->SetColor(face);
    Flash(_boardSprite, BOARD_WARNING_COLOR, face);
    Flash(_edgeSprite, EDGE_WARNING_COLOR, isPreviewed ? EDGE_PREVIEW_COLOR : Color::White());
    if (isPreviewed) {
        // Under the mask even a full red would read as a shade darker; over the boards, undimmed, it is seen.
        if (!_refusedEdge.IsRunning())
            _edgeOrder = _edgeSprite->SortingOrder();
        _edgeSprite->SetSortingOrder(RefusedEdgeOrder);
        _edgeSprite->SetMaterial(nullptr);
        // The wait equals the two tints of `Flash`. During it a further refusal must not save the
        // order again, as it would take `RefusedEdgeOrder` for the normal one. The layer's state
        // is tested anew at the end, because a board recovered meanwhile needs the plain material.
        _refusedEdge = Timer::After(this, 2 * WARNING_DURATION, [this] {
            _edgeSprite->SetSortingOrder(_edgeOrder);
            if (_layer && _layer->State() == LayerState::Preview)
                _edgeSprite->SetMaterial(Material::Load(PreviewEdgeMaterial));
        });
    }
    SoundHelper::ClickScrewNotEffect();
    VibrateManager::Instance().VibrateFunc(VibrateType::ClickBoard);
}

void BoardItem::Preview() {
    _boardSprite->SetColor(BOARD_PREVIEW_COLOR);
    _edgeSprite->SetColor(EDGE_PREVIEW_COLOR);
    // Bright, the rim alone reads as a clear board in play; dimmed, as the outline of one still to come.
    _edgeSprite->SetMaterial(Material::Load(PreviewEdgeMaterial));
    // Made at the first preview and then reused, so its shape, flip and material are set only
    // once.
    if (!_shade) {
        // The face's own shape, drawn with it; the face itself stays all but clear.
        Node& face = _boardSprite->GetNode();
        const Ref<Node> node = Node::Create("Shade", face);
        node->SetLayer(face.Layer());
        _shade = node->AddComponent<SpriteRenderer>();
        _shade->SetSprite(_boardSprite->Sprite());
        _shade->SetFlip(_boardSprite->FlipX(), _boardSprite->FlipY());
        _shade->SetSortingOrder(_boardSprite->SortingOrder());
        _shade->SetMaterial(Material::Load(PreviewShadeMaterial));
    }
    // A fade-out left over from `Recover` would otherwise clear the shade again and hide it.
    Tweens::Kill(_shade);
    _shade->GetNode().SetActive(true);
    _shade->SetColor(ShadeColor());
    for (const Ref<HoleItem>& hole : _holeItems)
        hole->GetNode().SetActive(false);
    // Gravity does not move a kinematic body, so the board stays in place until `Recover`.
    _body->SetType(BodyType::Kinematic);
}

void BoardItem::Recover(float edgeInitAlpha) {
    // Despite its name, the value sets the face's starting opacity. A negative one lets the face
    // fade from the colour it has now.
    if (edgeInitAlpha >= 0)
        _boardSprite->SetColor(FaceColor().WithAlpha(edgeInitAlpha));
    Tweens::Tint(_boardSprite, FaceColor(), RECOVER_DURATION);
    _edgeSprite->SetMaterial(nullptr);
    FadeIn(_edgeSprite, Color::White());
    if (_shade && _shade->GetNode().ActiveSelf()) {
        const Ref<SpriteRenderer> shade = _shade;
        Tweens::Tint(shade, shade->Color().WithAlpha(0), RECOVER_DURATION).OnComplete([shade] {
            shade->GetNode().SetActive(false);
        });
    }
    for (const Ref<HoleItem>& hole : _holeItems) {
        const Ref<SpriteRenderer> rim = hole->GetComponent<SpriteRenderer>();
        FadeIn(rim, rim->Color().WithAlpha(1));
        if (const Ref<SpriteRenderer> depth = hole->Depth())
            FadeIn(depth, depth->Color().WithAlpha(1));
    }
    // The board can move at once, while the fades are still running.
    _body->SetType(BodyType::Dynamic);
}

void BoardItem::BreakAfter(float seconds) {
    _break = Timer::After(this, seconds, [this] { Break(); });
}

void BoardItem::Break() {
    for (const Ref<ScrewItem>& screw : WorkingScrews(_screwItems))
        screw->Break(false);
    // The node is not destroyed but put far below the scene. The layer checks its screws last,
    // when those of this board are broken.
    GetNode().SetPosition({GetNode().Position().x, OutOfSightY});
    _layer->CheckScrewState();
}

void BoardItem::OnBreakScrew() {
    const ScrewList left = WorkingScrews(_screwItems);
    if (left.size() > 1)
        return;
    // The limits are set before the board is spun or nudged, so that they already hold for that
    // motion.
    if (!left.empty())
        KeepClearOfTheTools(*left.front());
    if (left.empty())
        Push(CoinFlip(), FallPushPerArea);
    else if (IsHeldAtCentre(*left.front()))
        _body->SetAngularVelocity(CoinFlip() ? SpinDegreesPerSecond : -SpinDegreesPerSecond);
    else if (!_assistRoutine.IsRunning())
        _assistRoutine = StartCoroutine(AssistSwing(left.front()));
}

// Finds how far the board can turn about its last screw before a corner drops below the area's
// lower edge, and limits the hinge to that. It tries steps of 2 degrees each way and keeps the
// last clear one: if 34 is clear and 36 is not, the upper limit is 34.
void BoardItem::KeepClearOfTheTools(const ScrewItem& screw) const {
    constexpr float StepDegrees = 2;
    const Ref<LevelDirector> director = LevelDirector::Instance();
    const Ref<ILevelListener> listener = director ? director->LevelListener() : nullptr;
    const Ref<HingeJoint> hinge = screw.BoardJoint();
    if (!listener || !hinge || !_collider || _collider->Points().empty())
        return;
    // The boards' area ends where the tools begin.
    const float floor = listener->GetScrewAreaRect().min.y;
    const Vec2 pin = screw.GetNode().Position();
    std::vector<Vec2> outline;
    // Offsets from the screw at the present rotation, so the angles tried count from how the board
    // hangs now. Corners are enough, since the lowest point of a straight-edged outline is one of
    // them.
    for (const Vec2 point : _collider->Points())
        outline.push_back(_collider->GetNode().LocalToWorld(point) - pin);
    const auto isClear = [&](float degrees) {
        return std::ranges::all_of(outline, [&](Vec2 point) { return pin.y + Rotated(point, degrees).y >= floor; });
    };
    // One that reaches down there already is left to swing as it does.
    if (!isClear(0))
        return;
    float lower = 0, upper = 0;
    while (upper < 180 && isClear(upper + StepDegrees))
        upper += StepDegrees;
    while (lower > -180 && isClear(lower - StepDegrees))
        lower -= StepDegrees;
    // When both searches reach 180 degrees the whole circle is clear, and the hinge stays free.
    if (upper < 180 || lower > -180)
        hinge->LimitTurn(lower, upper);
}

void BoardItem::FallFreely() {
    // A trigger collides with nothing but still answers the cover test and the taps.
    if (_collider)
        _collider->SetTrigger(true);
}

bool BoardItem::IsHeldAtCentre(const ScrewItem& screw) const {
    const Rect bounds = _collider->Bounds();
    const float smallerHalf = std::min(bounds.Width(), bounds.Height()) / 2;
    // For a board of 4 by 2 the smaller half is 1, so a screw within 0.1 of the centre counts.
    return glm::distance(screw.GetNode().Position(), bounds.Center()) <= CentreShare * smallerHalf;
}

// Chooses the side by the strongest sign available: the speed, then the turn made during the
// delay, then the screw's place, or a coin if the screw has gone by then.
Task<> BoardItem::AssistSwing(Ref<ScrewItem> lastScrew) {
    const float startAngle = GetNode().Rotation();
    co_await Delay(OBSERVE_DELAY);

    const float speed = _body->AngularVelocity();
    // Takes the short way round: from 1 to 359 degrees is a turn of -2, not 358.
    const float turn = std::remainder(GetNode().Rotation() - startAngle, 360.0f);
    bool toTheLeft;
    if (std::abs(speed) > ANGULAR_VEL_THRESHOLD)
        toTheLeft = speed > 0;
    else if (std::abs(turn) > ANGLE_THRESHOLD_DEG)
        toTheLeft = turn > 0;
    else
        toTheLeft = lastScrew ? lastScrew->GetNode().Position().x < _collider->Bounds().Center().x : CoinFlip();
    Push(toTheLeft, HORIZONTAL_ASSIST_MULTIPLIER);
}

void BoardItem::Push(bool toTheLeft, float forcePerArea) {
    // Scaled by area so that large boards are pushed harder: 2 by 3 units get 6 from `AssistSwing`
    // and 0.72 when falling.
    const float force = forcePerArea * GetArea();
    _body->AddForce({toTheLeft ? -force : force, 0});
}

} // namespace GameLogic
