/*
 * Runs the holding row as a list of slots that are booked, landed in and emptied. A slot goes from
 * `Hide` to `Active` when it is booked, to `Anim` while its rope lands, back to `Active` at rest
 * and to `Hide` when the rope leaves. The row books first and starts the landing in a second call;
 * landing, removing and opening a slot each check the warning again. A slot's `Rested` signal is
 * passed on as the row's `RopeRested`.
 */
#include "GameLogic/Screw/Rope/RopeTempOrder.h"

#include "GameLogic/Framework/UIExtension/UIDepth.h"
#include "GameLogic/Screw/Rope/RopeOrder.h"
#include "GameLogic/Screw/Rope/RopePoolManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "Platform/Core/Log.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Layout.h"

namespace GameLogic {

using namespace RopeCommon;

namespace {

constexpr float TempRopeWidth = 75;
constexpr float WarningFadeTime = 0.2f;
constexpr int LiftedLayer = 1000;

// A new slot appears, large, below the middle of the world and drops into the row.
constexpr float OpeningScale = 5;
constexpr float OpeningDrop = 200;
constexpr float OpeningPause = 0.1f;
constexpr float OpeningTime = 0.4f;
constexpr float OpeningEffectTime = 0.5f;

} // namespace

void RopeTempRope::SetType(ColorIndex type) {
    _colorIndex = type;
    // A guide rope has no landing, so it can leave from here on. For a flying rope `AddRopeAnim`
    // has to follow, which holds it in `Anim` until it has landed.
    _curState = TempRopeState::Active;
    _ballItem->SetColor(type);
    _ballItem->Show(false);
}

void RopeTempRope::AddRopeAnim() {
    _curState = TempRopeState::Anim;
    _addSeq = _ballItem->PlayCatch(this, 0).AppendCallback([this] {
        SoundHelper::TempOrderDownEffect();
        // Set before the signal, so that listeners already find a rope that may leave.
        _curState = TempRopeState::Active;
        Rested();
    });
}

void RopeTempRope::ShowOfGuide() {
    _ballItem->Show(true);
}

void RopeTempRope::Hide() {
    _curState = TempRopeState::Hide;
    _colorIndex = ColorIndex::Unknown;
    // A landing left running would end by making the emptied slot `Active` again, with no colour.
    _addSeq.Kill();
    _ballItem->Show(false);
}

void RopeTempRope::Describe(Fields& fields) {
    fields("ballItem", _ballItem);
}

REGISTER_COMPONENT(RopeTempRope);

void RopeTempOrder::OnAwake() {
    GameEvent::AddEventListener(Events::ScrewClickToolBtnEvent, this, [this] {
        UpLayer(false);
        _isHeldForLesson = false;
    });
}

void RopeTempOrder::Init() {
    // New slots, so that no animation of the last attempt can reach this one.
    for (const Ref<RopeTempRope> slot : std::exchange(_tmpContents, {}))
        slot->GetNode().DestroyImmediate();
    for (int i = 0; i < StartSlotCount; ++i)
        AddSlot();
    LayoutRebuilder::ForceRebuildLayoutImmediate(*_tmpList);

    UpLayer(false);
    _isHeldForLesson = false;
    _isWarning = false;
    // An unfinished fade-in must not switch `_warningObj` on after the reset. The warning goes at
    // once here, without a fade.
    Tweens::Kill(_warningImg);
    _warningImg->SetAlpha(0);
    _warningObj->SetActive(false);
}

int RopeTempOrder::RopeCount() const {
    return static_cast<int>(
        std::ranges::count_if(_tmpContents, [](auto rope) { return rope->State() != TempRopeState::Hide; }));
}

bool RopeTempOrder::CanClear() const {
    return std::ranges::any_of(_tmpContents, [](auto rope) { return rope->CanRopeAnim(); });
}

Ref<Node> RopeTempOrder::AddSlot() {
    const Ref<Node> slot = _tmpBgPrefab.Instantiate(_tmpList);
    const Ref<RopeTempRope> rope = slot->GetComponent<RopeTempRope>();
    rope->Hide();
    rope->Rested.Connect(this, [this] { RopeRested(); });
    _tmpContents.push_back(rope);
    return slot;
}

void RopeTempOrder::OnUnlockTmp() {
    if (!CanAddSlot()) {
        Log::Error("无法添加更多槽位");
        return;
    }
    PlaySlotOpening(AddSlot());
    CheckoutWarning();
}

void RopeTempOrder::PlaySlotOpening(Ref<Node> slot) {
    const float height = slot->SizeDelta().y;
    // The slot starts without width, and the rebuild settles the row before the dish is placed in
    // the world, since the dish's anchored position is measured from the slot. While the dish
    // drops to anchor 0, the slot widens and pushes the row apart.
    slot->SetSizeDelta({0, height});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*_tmpList);

    const Ref<Node> dish = slot->Find("node/slot"), glow = dish->Find("effect");
    glow->SetActive(true);
    dish->SetPosition(Vec2(0));
    dish->SetAnchoredPosition(dish->AnchoredPosition() - Vec2(0, OpeningDrop));
    dish->SetLocalScale(OpeningScale);

    Tweens::Sequence(slot)
        .AppendInterval(OpeningPause)
        .Append(Tweens::AnchorPos(dish, Vec2(0), OpeningTime).SetEase(Ease::InCubic))
        .Join(Tweens::Scale(dish, 1.0f, OpeningTime).SetEase(Ease::InCubic))
        .Join(Tweens::SizeDelta(slot, {TempRopeWidth, height}, OpeningTime).SetEase(Ease::InCubic))
        .AppendCallback([this, dish, glow] {
            glow->SetActive(false);
            SoundHelper::PlayToolSound(static_cast<int>(LevelToolType::Coil));
            RopePoolManager::Instance().PlayEffectByType(ScrewEffectType::AddSlot, GetNode(), dish->Position(),
                                                         OpeningEffectTime, LiftedLayer);
        });
}

Ref<RopeTempRope> RopeTempOrder::AddRopeCount(ColorIndex color) {
    // Ropes do not move up, so a gap is filled first: with the first and third slots taken, the
    // next rope gets the second.
    const auto empty =
        std::ranges::find_if(_tmpContents, [](auto rope) { return rope->State() == TempRopeState::Hide; });
    if (color == ColorIndex::Unknown || empty == _tmpContents.end())
        return {};
    (*empty)->SetType(color);
    return *empty;
}

void RopeTempOrder::AddRopeAnim(RopeTempRope& tempRope) {
    tempRope.AddRopeAnim();
    CheckoutWarning();
}

void RopeTempOrder::RemoveRopeAnim(RopeTempRope& tempRope) {
    tempRope.Hide();
    CheckoutWarning();
}

std::vector<ColorIndex> RopeTempOrder::ClearAllTempRope() {
    std::vector<ColorIndex> colors;
    for (const Ref<RopeTempRope> rope : _tmpContents) {
        if (rope->CanRopeAnim()) {
            // The colour is read before the removal, which resets it to `Unknown`. Ropes in
            // `Anim`, landing or reserved, are left where they are.
            colors.push_back(rope->Color());
            RemoveRopeAnim(*rope);
        }
    }
    return colors;
}

void RopeTempOrder::SetTempOrder(const std::vector<ColorIndex>& list) {
    for (const ColorIndex color : list) {
        // These ropes skip the landing, so no `Rested` is sent for them. A colour that finds no
        // slot is logged and the rest of the list still runs.
        if (const Ref<RopeTempRope> rope = AddRopeCount(color))
            rope->ShowOfGuide();
        else
            Log::Error("The holding row has no slot for a rope of colour {}", static_cast<int>(color));
    }
    _isHeldForLesson = !list.empty();
    UpLayer(true);
}

void RopeTempOrder::UpLayer(bool isUp) {
    GetComponent<UIDepth>()->Refresh(isUp ? LiftedLayer : 0);
}

void RopeTempOrder::CheckoutWarning() {
    // With five slots the warning starts at four ropes; opening a sixth ends it, as 4 is less than
    // 5. The animation plays only when the answer changes, so repeated calls do not restart it.
    const bool isWanted = RopeCount() >= ActiveSlotCount() - 1;
    if (std::exchange(_isWarning, isWanted) != isWanted)
        PlayWarningAnim(isWanted);
}

void RopeTempOrder::PlayWarningAnim(bool isShow) {
    // Without this, a fade-in overtaken by a fade-out could still complete and switch the pulse
    // on. The pulse waits for the full fade-in but stops at once.
    Tweens::Kill(_warningImg);
    const Tween fade = Tweens::Fade(_warningImg, isShow ? 1 : 0, WarningFadeTime);
    if (isShow) {
        SoundHelper::TempOrderWarningEffect();
        fade.OnComplete([pulse = _warningObj] { pulse->SetActive(true); });
    } else {
        _warningObj->SetActive(false);
    }
}

void RopeTempOrder::Describe(Fields& fields) {
    fields("tmpList", _tmpList)("tmpBgPrefab", _tmpBgPrefab)("warningImg", _warningImg)("warningObj", _warningObj);
}

REGISTER_COMPONENT(RopeTempOrder);

} // namespace GameLogic
