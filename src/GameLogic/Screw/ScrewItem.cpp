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

/// A covered head is drawn as if in the shadow of the board over it, a little cooler than its wool.
constexpr Color CoveredTint{0.56f, 0.55f, 0.62f, 1};
constexpr float CoverShadeSeconds = 0.15f;

} // namespace

REGISTER_COMPONENT(ScrewItem);

void ScrewItem::Describe(Fields& fields) {
    fields("ScrewImage", _screwImage)("BoardJoint", _boardJoint)("ClickShape", _clickShape);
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
    if (triggleBoard && _board)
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
    if (shade == _coverShade)
        return;
    _coverShade = shade;
    _screwImage->SetColor(Lerp(Color::White(), CoveredTint, shade).WithAlpha(_screwImage->Alpha()));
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
