/*
 * Dresses a skeleton in a character's saved accessories and leaves it standing still in its setup
 * pose. SetHumanId stores the id and builds the look now or in the next frame; updateHumanView
 * does the building, from the tables and the received game data. ShowSavedLook switches a group of
 * such views on or off and rebuilds those it shows.
 */
#include "GameLogic/Dressing/Human/HumanClipper.h"

#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbHumanAcc.h"
#include "GameProto/GenConfig/TbHumanModel.h"
#include "GameProto/GenConfig/TbHumanSkin.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Animation/SkeletonAnimation.h"

namespace GameLogic {

REGISTER_COMPONENT(HumanClipper);

void HumanClipper::Describe(Fields& fields) {
    fields("humanId", _humanId)("root", _root);
}

void HumanClipper::OnStart() {
    // The id comes from the component's own fields and so equals the stored one; without the force
    // flag nothing would be built.
    SetHumanId(_humanId, false, true);
}

void HumanClipper::SetHumanId(int newHumanId, bool skipFrame, bool forceUpdate) {
    if (newHumanId == 0 || (newHumanId == _humanId && !forceUpdate))
        return;
    _humanId = newHumanId;
    if (!skipFrame) {
        updateHumanView();
        return;
    }
    // Asking for 3 and then 5 within one frame cancels the first timer and builds once, for 5,
    // because the callback reads the stored id when it runs.
    _deferred.Cancel();
    _deferred = Timer::NextFrame(this, [this] { updateHumanView(); });
}

void HumanClipper::updateHumanView() {
    const Tables& tables = TableMgr::Table();
    const DRHumanModel* model = tables.TbHumanModel().GetOrDefault(_humanId);
    if (!model)
        return;
    const Node& under = _root ? *_root : GetNode();
    // Hidden nodes are searched too, so a skeleton switched off by SetSkeletonVisible can still be
    // dressed.
    _skeletonGraphic = under.GetComponentInChildren<SkeletonAnimation>(Inactive::Include);
    if (!_skeletonGraphic || !_skeletonGraphic->Data())
        return;

    std::vector<int> accIds = model->DefaultSkins;
    // A received character replaces the defaults entirely, even when its list is empty; the two
    // are not merged.
    if (const auto item = GameData::Instance().GetHumanItem(_humanId))
        accIds.assign(item->accessories().begin(), item->accessories().end());

    _skeletonGraphic->State().ClearTracks();
    auto skin = std::make_shared<Skin>("HumanSkin");
    for (const int accId : accIds) {
        const DRHumanAcc* acc = tables.TbHumanAcc().GetOrDefault(accId);
        if (!acc)
            continue;
        for (const int skinId : acc->Skins) {
            const DRHumanSkin* row = tables.TbHumanSkin().GetOrDefault(skinId);
            if (const SkinPtr part = row ? _skeletonGraphic->Data()->FindSkin(row->Skin) : nullptr)
                skin->AddSkin(*part);
        }
    }
    Skeleton& skeleton = _skeletonGraphic->GetSkeleton();
    skeleton.SetSkin(std::move(skin));
    // Done after the skin change, so that the slots show the new skin's parts; advancing by 0
    // applies this without moving time.
    skeleton.SetToSetupPose();
    _skeletonGraphic->Advance(0);
}

void ShowSavedLook(const Node& holder, bool show, int onlyHumanId) {
    for (const Ref<HumanClipper>& view : holder.GetComponentsInChildren<HumanClipper>(Inactive::Include)) {
        const bool shown = show && (onlyHumanId == 0 || view->HumanId() == onlyHumanId);
        view->GetNode().SetActive(shown);
        // Called directly, since SetHumanId would skip an unchanged id although the saved
        // accessories may have changed.
        if (shown)
            view->updateHumanView();
    }
}

void HumanClipper::SetSkeletonVisible(bool v) {
    // The skeleton is known only after updateHumanView has found it; before that the call does
    // nothing.
    if (_skeletonGraphic)
        _skeletonGraphic->GetNode().SetActive(v);
}

} // namespace GameLogic
