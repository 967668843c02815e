#include "GameLogic/Screw/ScrewItem.h"

#include "GameLogic/Screw/BoardItem.h"
#include "GameLogic/Screw/Rope/RopePoolManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Tween/Tweens.h"

namespace GameLogic {
namespace {

constexpr float RecoverStartAlpha = 0.4f;
constexpr float ShakeHeight = 0.1f;
constexpr float ShakeSeconds = 0.1f;
constexpr float RefreshEffectSeconds = 0.3f;

/// A covered head is greyed out: darkened, then veiled in a grey. Darkening alone passes a light wool off as a darker
/// one (lilac as plum, meadow as pine) and hardly changes the darkest; the veil lifts those and takes most of every
/// wool's colour, so that covered heads look alike and unlike any free one, on dark wools and under a board's thin edge
/// too. Their emblems still tell their colours.
constexpr Color CoveredTint{0.6f, 0.6f, 0.6f, 1};
constexpr Color CoverVeilColor{0.58f, 0.55f, 0.6f, 0.9f};
constexpr float CoverShadeSeconds = 0.15f;

} // namespace

REGISTER_COMPONENT(ScrewItem);

void ScrewItem::Describe(Fields& fields) {
    fields("ScrewImage", _screwImage)("BoardJoint", _boardJoint)("ClickShape", _clickShape)("CoverVeil", _coverVeil);
}

void ScrewItem::SetSortingOrder(int order) {
    _screwImage->SetSortingOrder(order);
    if (_coverVeil)
        _coverVeil->SetSortingOrder(order + 1);
}

void ScrewItem::SetJoinTarget(Ref<RigidBody> body) {
    _boardJoint->SetConnectedBody(body);
}

Ref<ScrewLayer> ScrewItem::Layer() const {
    return _board ? _board->Layer() : nullptr;
}

void ScrewItem::SetColorIndex(GameLogic::ColorIndex colorIndex) {
    const SpritePtr sprite = Sprites::Find("atlas_screw_items", std::to_string(static_cast<int>(colorIndex)));
    if (sprite && _screwImage)
        _screwImage->SetSprite(sprite);
    _colorIndex = colorIndex;
    _colorSetted = true;
}

void ScrewItem::SetState(ScrewState state) {
    _state = state;
    GetNode().SetActive(IsWorking());
}

bool ScrewItem::FetchScrewEnable() const {
    return !_board || !_board->IsAboutToBreak();
}

void ScrewItem::Break(bool triggleBoard) {
    if (_boardJoint) {
        _boardJoint->SetConnectedBody({});
        _boardJoint->DestroyImmediate();
    }
    SetState(ScrewState::Finished);
    if (!_board)
        return;
    // Whoever takes the last screw, the hammer and the lessons too, the board then falls free.
    if (WorkingScrews(_board->ScrewItems()).empty())
        _board->FallFreely();
    if (triggleBoard)
        _board->OnBreakScrew();
}

void ScrewItem::Hide() {
    Tweens::Kill(_screwImage);
    _screwImage->SetAlpha(0);
}

void ScrewItem::Recover() {
    _screwImage->SetAlpha(RecoverStartAlpha);
    Tweens::Fade(_screwImage, 1, ScrewConstant::RECOVER_DURATION);
}

void ScrewItem::Shake() {
    // A hop that was cut short in the air would leave the head higher with every impatient tap.
    Node& head = _screwImage->GetNode();
    Tweens::Complete(head);
    Tweens::LocalJump(head, head.LocalPosition(), ShakeHeight, 1, ShakeSeconds);
    SoundHelper::ClickScrewNotEffect();
}

void ScrewItem::ShadeCover(bool isCovered) {
    const float step = Time::Delta() / CoverShadeSeconds;
    const float shade = std::clamp(_coverShade + (isCovered ? step : -step), 0.0f, 1.0f);
    // The veil follows the head's fades as well, as its layer comes into play.
    const float alpha = _screwImage->Alpha();
    if (shade == _coverShade && alpha == _shadedAlpha)
        return;
    _coverShade = shade;
    _shadedAlpha = alpha;
    _screwImage->SetColor(Lerp(Color::White(), CoveredTint, shade).WithAlpha(alpha));
    if (_coverVeil) {
        _coverVeil->SetColor(CoverVeilColor.WithAlpha(CoverVeilColor.a * shade * alpha));
        _coverVeil->SetEnabled(shade > 0);
    }
}

void ScrewItem::ShowRefreshEffect() {
    RopePoolManager::Instance().PlayEffectByType(RopeCommon::ScrewEffectType::ToolRefresh, GetNode(),
                                                 GetNode().Position(), RefreshEffectSeconds,
                                                 _screwImage->SortingOrder() - 1);
}

ScrewList WorkingScrews(const ScrewList& screws) {
    ScrewList working;
    std::ranges::copy_if(screws, std::back_inserter(working), [](auto screw) { return screw && screw->IsWorking(); });
    return working;
}

} // namespace GameLogic
