/*
 * Supplies what the fly drivers have in common: finding the node that a fly goes to, making the
 * effect under it, and locking the button it lands on. A target is chosen as a path that depends
 * on the current scene, and `FindTarget` turns that path into a node or an empty reference.
 * `CreateEffect` loads through `FlyEffect` and `LoadPrefab`, and settles the request itself when
 * loading fails. The lock is kept by an `AnimCallback` on the button's node, so that successive
 * flies to one button share a single timer.
 */
#include "GameLogic/Anim/BaseAnim.h"

#include "GameLogic/Anim/ActivityFlyOverlay.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Utility/CurrentScene.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "Platform/Core/Log.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/Button.h"

namespace GameLogic {
namespace {

// Empty until `SetWinPanelShown` runs; `GetLiveIcon` takes that as a panel that is not shown.
PerRun<std::function<bool()>> winPanelShown;

constexpr float LockMargin = 0.5f;

constexpr std::pair<int, std::string_view> ToolIcons[] = {
    {100101, "Bottom/CoilBtn/unlock/Image"},
    {100201, "Bottom/ClearBtn/unlock/Image"},
    {100301, "Bottom/HammerBtn/unlock/Image"},
    {100701, "Bottom/RefreshBtn/unlock/Image"},
};

struct ActivityEntry {
    ActivityType activity;
    // For CardCollection and FashionShow this lies inside the overlay that
    // `PlayActivityIconShowAnim` slides in.
    std::string_view inLevel;
    std::string_view atHome;
};

constexpr ActivityEntry ActivityEntries[] = {
    {ActivityType::CardCollection, "UICardCollectionFly/root/FlyTarget", "UIMainFunc/Panel/LeftContent/CardCollection"},
    {ActivityType::TreasureHunt, "UIMergeTaskBoard/Panel/Scroll View/Viewport/Content/Buttons_2/TreasureHuntTaskItem",
     "UIMainFunc/Panel/LeftContent/TreasureHunt"},
    {ActivityType::MagicWonder, "UIMergeTaskBoard/Panel/Scroll View/Viewport/Content/Buttons_2/MagicWonderTaskItem",
     "UIMainFunc/Panel/LeftContent/MagicWonder"},
    {ActivityType::FashionShow, "UIFashionShowFly/root/FlyTarget", "UIMainFunc/Panel/LeftContent/FashionShow"},
    {ActivityType::CatFood, "UIMergeTaskBoard/Panel/Scroll View/Viewport/Content/Buttons_2/CatFoodTaskItem",
     "UIMainFunc/Panel/LeftContent/CatFood"},
};

// Goods without a row count as `UnKnown`, which has no line in `ActivityEntries`, so
// `GetActivityIcon` gives them an empty path.
ActivityType ActivityOf(int goodsId) {
    const DRGoods* row = TableMgr::Table().TbGoods().GetOrDefault(goodsId);
    return row ? row->ActivityType : ActivityType::UnKnown;
}

} // namespace

// The position is taken once, here: an element that moves afterwards does not shift the start of
// its fly.
FlySource::FlySource(Ref<Node> element)
    : _element(element), _screenPosition(CameraHelper::GetScreenPosition_2D(*element)) {}

Ref<Node> FlyEffect::operator()(Ref<Node> parent) const {
    return BaseAnim::LoadPrefab(name, parent);
}

Ref<Node> BaseAnim::LoadPrefab(std::string_view path, Ref<Node> parent) {
    if (path.empty()) {
        Log::Error("BaseAnim LoadPrefab Error! path is null!");
        return {};
    }
    return ResourceHelper::LoadPrefab(path, parent, false, true);
}

void BaseAnim::SetWinPanelShown(std::function<bool()> shown) {
    *winPanelShown = std::move(shown);
}

std::string_view BaseAnim::GetLiveIcon() {
    if (CurrentScene::IsMergeScene()) {
        // The query is registered by the wiring, so this has to come before the test; otherwise
        // the settings button could be chosen while the win panel is open.
        Wiring::EnsureWired();
        if (!*winPanelShown || !(*winPanelShown)())
            return "UILayer/Top/Node/SettingBtn";
    }
    return "UIMainTopBar/Live/Image_LiveBg/Image_Live";
}

std::string_view BaseAnim::GetPlayIcon(int goodsId) {
    if (!CurrentScene::IsMergeScene())
        return GetPlayButton();
    // In a level 100301 gives the hammer button, while 100302 or 0 matches no tool and falls
    // through to the storage icon.
    for (const auto& [toolId, path] : ToolIcons) {
        if (toolId == goodsId)
            return path;
    }
    return "UIMapGoodsTemporaryStorage/StorageBgIcon";
}

std::string_view BaseAnim::GetActivityIcon(int goodsId) {
    const auto* entry = std::ranges::find(ActivityEntries, ActivityOf(goodsId), &ActivityEntry::activity);
    if (entry == std::end(ActivityEntries))
        return {};
    if (CurrentScene::IsMergeScene())
        return entry->inLevel;
    return CurrentScene::IsDressUpScene() ? entry->atHome : std::string_view();
}

void BaseAnim::PlayActivityIconShowAnim(int goodsId, bool isShow) {
    if (!CurrentScene::IsMergeScene())
        return;
    Ref<ActivityFlyOverlay> overlay;
    if (const ActivityType activity = ActivityOf(goodsId); activity == ActivityType::FashionShow)
        overlay = UIFashionShowFly::Instance();
    else if (activity == ActivityType::CardCollection)
        overlay = UICardCollectionFly::Instance();
    if (overlay)
        isShow ? overlay->Show() : overlay->Hide();
}

Ref<Node> BaseAnim::FindTarget(std::string_view path) {
    return path.empty() ? Ref<Node>() : Scene::Find(path);
}

Ref<Node> BaseAnim::CreateEffect(FlyEffect effect, Ref<Node> target, const Flight& flight) {
    const Ref<Node> made = effect(target);
    // The callback has already run when this returns empty, so a caller must report the request as
    // taken and not run it again.
    if (!made) {
        Log::Error("The fly effect {} did not load", effect.name);
        if (flight.callback)
            flight.callback();
    }
    return made;
}

void BaseAnim::SyncLayer(Ref<Node> trans, int layer) {
    if (!trans)
        return;
    for (const Ref<Node>& child : trans->Children())
        child->SetLayerRecursively(layer);
}

void BaseAnim::DisableAndLazyActiveButton(const Node& go, float dur) {
    if (const Ref<Button> button = go.GetComponentInParent<Button>())
        button->GetNode().GetOrAddComponent<AnimCallback>()->DisableAndActiveAfter(dur);
}

void AnimCallback::DisableAndActiveAfter(float seconds) {
    Disable();
    // An earlier fly's unlock must not open the button under a later one: with 1-second flies
    // started at 0 and 1, it opens at 2.5 and not at 1.5.
    _unlock.Cancel();
    _unlock = Timer::After(this, seconds + LockMargin, [this] { Enable(); });
}

void AnimCallback::SetButtonEnabled(bool enabled) {
    if (const Ref<Button> button = GetComponent<Button>())
        button->SetEnabled(enabled);
}

void AnimCallback::OnPointerClick(const PointerEvent&) {
    if (const Ref<Button> button = GetComponent<Button>(); button && !button->Enabled())
        button->Nod();
}

REGISTER_COMPONENT(AnimCallback);

} // namespace GameLogic
