/*
 * Keeps the home scene's character and her close-up cameras as one pair, and plays dress tasks on
 * her through effects. A chapter leads to a model row; once that is found, `Render` builds both
 * model and camera group or ends with neither. A task runs as a chain: `DoTask` starts
 * `ExcuteTask`, which waits and calls `ExcuteAction`; that plays the start effect, applies the
 * change, if any, and goes through `StartEffectPlayFinished` to the end effect and the task's
 * callback. The links share `_currentTask` and `_excuteActionCallback`, so actions have to run one
 * after another.
 */
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/Anim/ParticleController.h"
#include "GameLogic/Anim/SkeletonController.h"
#include "GameLogic/Camera/CameraStackTool.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbSkinEffect.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/VirtualCamera.h"

namespace GameLogic {
namespace {

PerRun<Ref<HumanRenderMgr>> instance;

using StringUtils::IsBlank;

// Accepts an unset node, so that callers need not check references that the scene or a template
// left empty.
void SetActive(const Ref<Node>& node, bool active) {
    if (node)
        node->SetActive(active);
}

/// "-1" stands for no animation in the effect rows.
bool NamesAnimation(std::string_view anim) {
    // Both spellings of the number count. For a spine effect they mean that it keeps what its own
    // template has on track 0.
    return !IsBlank(anim) && anim != "-1" && anim != "-1.0";
}

// Overwrites the transform that the template was saved with, so that the object sits exactly on
// its parent.
void Place(Node& node) {
    node.SetLocalPosition({0, 0});
    node.SetLocalRotation(0);
    node.SetLocalScale(1);
}

} // namespace

REGISTER_COMPONENT(HumanVcamGroup);
REGISTER_COMPONENT(HumanRenderMgr);

// The visitor has no catch-all, so a record added to the variant does not compile until it is
// given its type here.
EHumanActionType Type(const IHumanActionParam& param) {
    struct Visitor {
        EHumanActionType operator()(std::monostate) const { return EHumanActionType::Default; }
        EHumanActionType operator()(const HumanCleanParam&) const { return EHumanActionType::Clean; }
        EHumanActionType operator()(const HumanReplaceParam&) const { return EHumanActionType::Replace; }
        EHumanActionType operator()(const HumanSelectParam&) const { return EHumanActionType::Select; }
        EHumanActionType operator()(const HumanAnimationParam&) const { return EHumanActionType::Animation; }
        EHumanActionType operator()(const HumanCoverParam&) const { return EHumanActionType::Cover; }
    };
    return std::visit(Visitor{}, param);
}

// The camera group.

void HumanVcamGroup::Describe(Fields& fields) {
    fields("makeUpCam", makeUpCam)("handCam", handCam);
}

void HumanVcamGroup::Init() {
    SetActive(makeUpCam, false);
    SetActive(handCam, false);
    // Kept for `Release`, which gives the asset back by this name; `Init` therefore has to run
    // before it.
    _assetName = GetNode().Name();
    const Ref<CameraGroup> group = CameraGroup::Instance();
    if (group && group->dressCamera)
        group->dressCamera->GetNode().GetOrAddComponent<CameraRig>();
}

// A close-up that is unset or has no `VirtualCamera` is passed over; the other one still follows.
void HumanVcamGroup::Follow(Ref<Node> target) {
    for (const Ref<Node>& cam : {makeUpCam, handCam}) {
        if (const Ref<VirtualCamera> virtualCamera = cam ? cam->GetComponent<VirtualCamera>() : nullptr)
            virtualCamera->SetFollow(target);
    }
}

void HumanVcamGroup::Release() {
    GetNode().Destroy();
    ResourceHelper::ReleaseAssetByName(_assetName);
}

// The manager.

Ref<HumanRenderMgr> HumanRenderMgr::Instance() {
    return *instance;
}

void HumanRenderMgr::Describe(Fields& fields) {
    fields("renderRoot", renderRoot);
}

void HumanRenderMgr::OnAwake() {
    *instance = this;
}

void HumanRenderMgr::OnDestroy() {
    // Dropped before the character goes, so that nothing set off by the release can report to the
    // task's owner.
    _excuteActionCallback = nullptr;
    ReleaseHumanRender();
    // Only the registered manager clears the entry: if another one has awoken since, it stays
    // registered. `IfMade` comes first in the condition, so `*instance` is not read without it.
    if (instance.IfMade() && *instance == Ref<HumanRenderMgr>(this))
        *instance = nullptr;
}

void HumanRenderMgr::InitBeautyRender() {
    RefreshHumanRender();
    // Comes after the render because a new camera group starts with both close-ups off while
    // `_cameraType` still holds the last choice; this brings the two together.
    UseBaseCam();
}

void HumanRenderMgr::RefreshHumanRender() {
    UpdateHumanModelVisible(false);
    const int chapterId = GTaskMgr::GetCurChapterId();
    // Chapters 0 and 1 both give 1, chapter 3 gives 3.
    ShowHumanRender(chapterId < 2 ? 1 : chapterId);
}

void HumanRenderMgr::ShowHumanRender(int chapterId) {
    // A chapter without a row, or with a `ModelId` of 0 or less, keeps the character shown so far;
    // only her visibility is worked out again.
    const DRDressTaskChapter* chapter = TableMgr::Table().TbDressTaskChapter().GetOrDefault(chapterId);
    if (chapter && chapter->ModelId > 0)
        Render(chapter->ModelId);
    UpdateHumanModelVisible(false);
}

void HumanRenderMgr::Render(int humanId) {
    // The same character is kept as she is, with what she wears, and the save is not read again.
    if (_humanRender && _humanRender->humanId == humanId)
        return;
    // An id without a row changes nothing: the character shown stays.
    const DRHumanModel* model = TableMgr::Table().TbHumanModel().GetOrDefault(humanId);
    if (!model)
        return;
    // The old pair goes before the new model is loaded, so a failure from here on leaves no
    // character rather than the previous one.
    ReleaseHumanRender();

    // A character is shown whole or not at all: without her model, or without her close-ups, there is no render.
    const Ref<Node> parent = renderRoot ? renderRoot : Ref<Node>(&GetNode());
    const Ref<Node> modelObject = ResourceHelper::GetModelObject(model->PrefabName, parent, true, true);
    const Ref<GameLogic::HumanRender> render =
        modelObject ? modelObject->GetComponent<GameLogic::HumanRender>() : nullptr;
    if (!render) {
        Log::Error("The character {} has no model {}", humanId, model->PrefabName);
        if (modelObject)
            modelObject->Destroy();
        return;
    }
    Place(*modelObject);
    try {
        render->Init(true);
    } catch (const std::exception& error) {
        // Home goes on without her rather than fail the frame that shows it.
        Log::Error("The character {} cannot be built from {}: {}", humanId, model->PrefabName, error.what());
        render->Release();
        // Without a row in the render, the name of its asset is known only from the row found
        // here, so the asset is given back by that.
        if (!render->DRHumanModel())
            ResourceHelper::ReleaseAssetByName(model->PrefabName);
        return;
    }
    // Stored before the cameras are loaded, so that `ReleaseHumanRender` below also takes the
    // model away when they fail.
    _humanRender = render;

    const Ref<Node> cameras = ResourceHelper::GetModelObject(model->CameraName, &GetNode(), true, true);
    _humanVcamGroup = cameras ? cameras->GetComponent<GameLogic::HumanVcamGroup>() : nullptr;
    if (!_humanVcamGroup) {
        Log::Error("The character {} has no camera group {}", humanId, model->CameraName);
        if (cameras)
            cameras->Destroy();
        ReleaseHumanRender();
        return;
    }
    Place(*cameras);
    _humanVcamGroup->Init();
    // The root is preferred because it is what `FollowRolePoint` moves; the close-ups then go
    // along with it.
    _humanVcamGroup->Follow(renderRoot ? renderRoot : Ref<Node>(&_humanRender->GetNode()));
}

void HumanRenderMgr::ReleaseHumanRender() {
    if (_humanRender)
        _humanRender->Release();
    _humanRender = nullptr;
    if (_humanVcamGroup)
        _humanVcamGroup->Release();
    _humanVcamGroup = nullptr;
}

void HumanRenderMgr::SetRenderVisible(bool isVisible) {
    if (_humanRender)
        _humanRender->GetNode().SetActive(isVisible);
}

void HumanRenderMgr::UpdateHumanModelVisible(bool /*doFade*/) {
    // Switches the parent and not the model, so the decision holds for whichever character is put
    // under it and can be made before one exists.
    SetActive(renderRoot, GetHumanModelVisible());
}

bool HumanRenderMgr::GetHumanModelVisible() const {
    return GTaskMgr::AllBeautyTaskFinished() || HumanModelStateIsShow();
}

bool HumanRenderMgr::HumanModelStateIsShow() const {
    // Both records have to say that the model shows. While either is absent, the answer is false.
    const auto human = GameData::Instance().GetHumanInfo();
    const auto tasks = GameData::Instance().GetDressTaskInfo();
    return human && tasks && tasks->has_taskinfo() && human->humanmodelstate() == SceneModelState_Show &&
           tasks->taskinfo().beautymodelstate() == SceneModelState_Show;
}

void HumanRenderMgr::UseBaseCam() {
    // Recorded even without a camera group, so `CameraType` tells the last choice and not what is
    // on screen.
    _cameraType = HumanCameraType::Base;
    if (_humanVcamGroup) {
        SetActive(_humanVcamGroup->handCam, false);
        SetActive(_humanVcamGroup->makeUpCam, false);
    }
}

void HumanRenderMgr::UseMakeUpCam() {
    _cameraType = HumanCameraType::MakeUp;
    if (_humanVcamGroup) {
        // The other close-up is turned off first, so the two are not on together during the
        // switch.
        SetActive(_humanVcamGroup->handCam, false);
        SetActive(_humanVcamGroup->makeUpCam, true);
    }
}

void HumanRenderMgr::UseHandCam() {
    _cameraType = HumanCameraType::Hand;
    if (_humanVcamGroup) {
        SetActive(_humanVcamGroup->handCam, true);
        SetActive(_humanVcamGroup->makeUpCam, false);
    }
}

void HumanRenderMgr::SetFollowPoint(Ref<Node> followPoint) {
    _renderFollowPoint = std::move(followPoint);
    FollowRolePoint();
}

void HumanRenderMgr::FollowRolePoint() {
    if (!_renderFollowPoint || !renderRoot)
        return;
    const Vec2 point = _renderFollowPoint->Position();
    const Vec2 moved = point - _renderLastPos;
    // Compares squared lengths, which spares a root: 1e-10 stands for a distance of 0.00001.
    // `_renderLastPos` stays as it was on this way out, so tiny steps add up until they count as a
    // move.
    if (moved.x * moved.x + moved.y * moved.y < 1e-10f)
        return;
    _renderLastPos = point;
    // Only x is taken over; the root keeps its own height even when the point moves up or down.
    renderRoot->SetPosition({point.x, renderRoot->Position().y});
}

void HumanRenderMgr::OptimizeRender() {
    if (_humanRender)
        _humanRender->TryOptimizeSkin();
}

// Effects.

Ref<Node> HumanRenderMgr::CreateEffect(int effectId, std::function<void()> callback) {
    // Empties `callback` before calling it, so it cannot run twice. Branches that move `callback`
    // elsewhere must not use this afterwards.
    const auto callBack = [&callback] {
        if (const auto call = std::exchange(callback, {}))
            call();
    };
    if (effectId <= 0) {
        callBack();
        return {};
    }
    // Every way out of here calls back, at once or when the effect has played: a dress task waits for it.
    const DRSkinEffect* row = TableMgr::Table().TbSkinEffect().GetOrDefault(effectId);
    if (!row) {
        Log::Error("There is no skin effect {}", effectId);
        callBack();
        return {};
    }
    // A row without a path is an animation of the character's own skeleton, so there is no object
    // to return.
    if (IsBlank(row->Path)) {
        if (!_humanRender || IsBlank(row->Anim)) {
            callBack();
            return {};
        }
        // Once played, the clip lets go of what it moved, so that the idle beneath moves it again.
        const int track = row->Id + EffectTrackBase;
        _humanRender->PlayAnimation(row->Anim, track, false, true,
                                    [render = _humanRender, track, call = std::move(callback)] {
                                        // The character may have been released by the time the
                                        // clip ends; the callback runs all the same.
                                        if (render && render->skeletonAnimation)
                                            render->skeletonAnimation->State().ClearTrack(track);
                                        if (call)
                                            call();
                                    });
        return {};
    }

    // Without a character the effect hangs on the manager's own node, so it still plays and calls
    // back.
    const Ref<Node> point = _humanRender ? _humanRender->GetPositionTransform(row->Position) : Ref<Node>(&GetNode());
    const Ref<Node> effect = ResourceHelper::LoadPrefab(row->Path, point, true, true);
    if (!effect) {
        Log::Error("The skin effect {} has no asset {}", effectId, row->Path);
        callBack();
        return {};
    }
    Place(*effect);

    const std::string type = ToLower(row->Type);
    if (type == "spine") {
        const Ref<SkeletonAnimation> skeleton = effect->GetComponentInChildren<SkeletonAnimation>();
        // Checked before the callback is handed to the controller, because the way out below still
        // needs it. A named animation must exist in the skeleton; otherwise something must already
        // be on track 0.
        const bool plays = skeleton && (NamesAnimation(row->Anim) ? skeleton->State().HasAnimation(row->Anim)
                                                                  : skeleton->State().GetCurrent(0) != nullptr);
        if (!plays) {
            Log::Error("The skin effect {} has nothing to play", effectId);
            effect->Destroy();
            callBack();
            return {};
        }
        const Ref<SkeletonController> controller = effect->GetOrAddComponent<SkeletonController>();
        controller->SetCallback(std::move(callback));
        if (NamesAnimation(row->Anim))
            controller->PlayAnim("", row->Anim, false);
        else if (skeleton->StartingLoop())
            // A looping effect would never end the action: it ends with its first cycle.
            skeleton->State().Complete.Connect(controller.Get(), [controller](const TrackEntry&) {
                if (controller)
                    controller->Remove();
            });
        return effect;
    }
    if (type == "particle") {
        const Ref<ParticleController> controller = effect->GetOrAddComponent<ParticleController>();
        const std::vector<Ref<ParticleSystem>> systems = effect->GetComponentsInChildren<ParticleSystem>();
        // Also true for an effect without any particle system, which is left to the controller as
        // well.
        if (std::ranges::none_of(systems, &ParticleSystem::Loops)) {
            controller->SetCallback(std::move(callback));
            return effect;
        }
        // A looping effect has no end of its own, so it is given one: with durations of 1.5 and 2
        // seconds it is stopped after 2.
        float longest = 0;
        for (const Ref<ParticleSystem>& system : systems)
            longest = std::max(longest, system->Duration());
        Timer::After(controller.Get(), longest, [controller, call = std::move(callback)] {
            if (call)
                call();
            if (controller)
                controller->Stop();
        });
        return effect;
    }
    Log::Error("The skin effect {} is of no known type: \"{}\"", effectId, row->Type);
    effect->Destroy();
    callBack();
    return {};
}

// Task actions.

void HumanRenderMgr::DoTask(const DRDressTask& task, TaskFinished onFinished, float lazyDelta) {
    // The callback keeps the task's address, not a copy, so the row has to outlive the action.
    Coroutine::Start(this, ExcuteTask(
                               &task,
                               [task = &task, onFinished = std::move(onFinished)](bool finish) {
                                   if (onFinished)
                                       onFinished(*task, finish);
                               },
                               lazyDelta));
}

Task<> HumanRenderMgr::ExcuteTask(const DRDressTask* task, ActionCallback callack, float lazyDelta) {
    if (!task)
        co_return;
    // Taken before the delay and kept in the coroutine. A task without an action leaves here, and
    // `_currentTask` stays at the earlier one.
    const IHumanActionParam param = DRDressTaskExtends::GetHumanActionParam(*task);
    if (std::holds_alternative<std::monostate>(param))
        co_return;
    // Set before the delay, so `CurrentTask` already names a task that is still waiting.
    // `StartEffectPlayFinished` reads the end effect from it.
    _currentTask = task;
    if (lazyDelta > 0)
        co_await Delay(lazyDelta);
    ExcuteAction(param, std::move(callack));
}

void HumanRenderMgr::ExcuteAction(const IHumanActionParam& param, ActionCallback callack) {
    _excuteActionCallback = std::move(callack);
    // A record without a branch here compiles and does nothing, so a new kind of action needs its
    // own line, or its task is never reported as finished.
    std::visit(
        [this](const auto& p) {
            using Param = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<Param, HumanCleanParam>)
                ExcuteActionClean(p);
            else if constexpr (std::is_same_v<Param, HumanReplaceParam>)
                ExcuteActionReplace(p);
            else if constexpr (std::is_same_v<Param, HumanSelectParam>)
                ExcuteActionSelect(p);
            else if constexpr (std::is_same_v<Param, HumanAnimationParam>)
                ExcuteActionAnimation(p);
            else if constexpr (std::is_same_v<Param, HumanCoverParam>)
                ExcuteActionCover(p);
        },
        param);
}

void HumanRenderMgr::ExcuteActionClean(const HumanCleanParam& p) {
    // The type is copied because `p` belongs to the running coroutine, which may be over when the
    // effect ends. With an effect id of 0 the removal happens at once.
    CreateEffect(p.startEffectId, [this, type = p.accType] {
        if (_humanRender)
            _humanRender->RemoveAccessory(type, true);
        StartEffectPlayFinished();
    });
}

void HumanRenderMgr::ExcuteActionReplace(const HumanReplaceParam& p) {
    // The new accessory appears only when the start effect has played; without a character the
    // action still goes on to its end.
    CreateEffect(p.startEffectId, [this, accId = p.accId] {
        if (_humanRender)
            _humanRender->AddAccessory(accId, true);
        StartEffectPlayFinished();
    });
}

void HumanRenderMgr::ExcuteActionAnimation(const HumanAnimationParam& p) {
    CreateEffect(p.startEffectId, [this] { StartEffectPlayFinished(); });
}

void HumanRenderMgr::ExcuteActionCover(const HumanCoverParam& p) {
    CreateEffect(p.startEffectId, [this, accIds = p.accIds] { Coroutine::Start(this, CoverHumanAccessory(accIds)); });
}

// Takes the ids by value: the coroutine outlives the callback that starts it.
Task<> HumanRenderMgr::CoverHumanAccessory(std::vector<int> accIds) {
    Ref<Node> effect;
    if (_humanRender) {
        effect = ResourceHelper::LoadPrefab("effect_dressup_end", _humanRender->GetPositionTransform(""));
        _humanRender->CoverAccessory(accIds, true);
    }
    if (!effect)
        Log::Error("There is no effect effect_dressup_end");
    SoundHelper::PlayHouseShinin();
    // The wait is the same whether or not the effect could be made, so the action takes equally
    // long and does finish.
    co_await Delay(CoverEffectSeconds);
    if (effect)
        effect->Destroy();
    StartEffectPlayFinished();
}

void HumanRenderMgr::StartEffectPlayFinished() {
    if (!_currentTask)
        return;
    const IHumanActionParam param = DRDressTaskExtends::GetHumanActionParam(*_currentTask);
    // The pointer leads into the local `param`, so it is good only within this call. A choice has
    // no effects to read and gives null.
    const auto* effects = std::visit(
        [](const auto& p) -> const HumanActionEffects* {
            using Param = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<Param, std::monostate> || std::is_same_v<Param, HumanSelectParam>)
                return nullptr;
            else
                return &p;
        },
        param);
    // With an end effect the report waits for `EndEffectPlayFinished`; with an id of 0 or less it
    // is made below at once.
    if (effects && effects->endEffectId >= 1) {
        SoundHelper::PlayBling();
        CreateEffect(effects->endEffectId, [this] { EndEffectPlayFinished(); });
        return;
    }
    if (_excuteActionCallback)
        _excuteActionCallback(true);
}

void HumanRenderMgr::EndEffectPlayFinished() {
    // The member is emptied before the call, so the callback may start the next action, whose own
    // callback then stays in place.
    if (const ActionCallback callback = std::exchange(_excuteActionCallback, {}))
        callback(true);
}

} // namespace GameLogic
