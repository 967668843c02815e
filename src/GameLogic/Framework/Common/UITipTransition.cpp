/*
 * Covers a scene change with a tip chosen by level. `DoOpen` clears the last tip, loads a new one
 * and plays "start"; `DoClose` plays "end" and leaves `Hide` to a timer, which uncovers the scene
 * and announces the end of the transition.
 */
#include "GameLogic/Framework/Common/UITipTransition.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbTipTransition.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Random.h"

namespace GameLogic {

void UITipTransition::Describe(Fields& fields) {
    fields("Content", _content)("Back", _back)("Loading", _loading);
}

void UITipTransition::DoOpen(ESceneType from, ESceneType to) {
    _fromScene = from;
    _toScene = to;
    // A hide still pending from the last `DoClose` would otherwise uncover this new transition
    // midway.
    _hide.Cancel();
    // The old tip has to be gone at once, or the child searches in `Play` and
    // `GetContentPlayDuration` could find it instead of the new one.
    NodeExtension::RemoveChildrenImmediate(_content);
    _back->SetActive(true);
    _content->SetActive(true);
    if (const Ref<Node> tip = ResourceHelper::LoadPrefab(FetchItem(), _content, true, true))
        tip->Stretch();
    Play("start", 2);
}

void UITipTransition::DoClose(float dur) {
    Play("end", 1);
    _hide.Cancel();
    // `dur` is not derived from the "end" clip, so a shorter value cuts the animation off.
    _hide = Timer::After(this, dur, [this] { Hide(); });
}

void UITipTransition::Hide() {
    _back->SetActive(false);
    _content->SetActive(false);
    GameEvent::Send(Events::SceneTransitionEnd);
}

void UITipTransition::Play(std::string_view state, float speed) {
    _loading->SetActive(false);
    // Drives the cover's own animator and the tip's. Either may be missing or lack the state, and
    // is then left alone.
    for (const Ref<Animator>& animator : {GetComponent<Animator>(), _content->GetComponentInChildren<Animator>()}) {
        if (animator && animator->HasState(state)) {
            animator->SetSpeed(speed);
            animator->Play(state);
        }
    }
}

float UITipTransition::GetContentPlayDuration() const {
    const auto tip = _content->GetComponentInChildren<PlayableContentTip>();
    // A tip without the component asks for no waiting time.
    return tip ? tip->GetClipLength() : 0;
}

std::string UITipTransition::FetchItem() {
    const auto screwInfo = GameData::Instance().GetScrewInfo();
    // Without screw info the player counts as level 1.
    const int level = screwInfo ? screwInfo->levelid() : 1;
    const auto tips = TableMgr::Table().TbTipTransition().FindAll(
        [level](const DRTipTransition& tip) { return tip.LevelStart <= level && level <= tip.LevelEnd; });
    if (tips.empty())
        return "tip_trans_con_default";
    return tips[Random::Cosmetic().Range(0, static_cast<int>(tips.size()))]->PrafabName;
}

void PlayableContentTip::Describe(Fields& fields) {
    fields("animationClip", _animationClip);
}

float PlayableContentTip::GetClipLength() const {
    return _animationClip ? _animationClip->DefaultLength() : 0;
}

REGISTER_COMPONENT(UITipTransition);
REGISTER_COMPONENT(PlayableContentTip);

} // namespace GameLogic
