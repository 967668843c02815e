/*
 * Finds a level's layers, prepares them for play and keeps their states in step as layers finish.
 * Build comes first and orders the layers by the numbers in their names; Deal then relies on that
 * list to give out colours and the first states. After that the layers' states steer nearly
 * everything: UpdateLayersState derives them from each layer's depth among the unfinished ones,
 * and the queries about play pick their layers by them. The last functions serve authoring, where
 * groups are checked and layer records are added or removed.
 */
#include "GameLogic/Screw/ScrewLevel.h"

#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/ScrewHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "Platform/Core/Log.h"
#include "Platform/Render/Renderer.h"

namespace GameLogic {

using namespace ScrewConstant;
using namespace ScrewHelper;

namespace {

/// The intro levels have the screen to themselves, where their few boards would grow huge.
constexpr float MaxIntroScale = 1.1f;

} // namespace

void LevelGroupConfig::Describe(Fields& fields) {
    fields("ConfigValue", configValue)("Layers", layers);
}

void LevelLayerConfig::Describe(Fields& fields) {
    fields("LayerName", layerName)("TotalBoardCount", totalBoardCount)("LayerObject", layerObject);
}

REGISTER_COMPONENT(ScrewLevel);

// The settings are listed singly, so the template sees flat names and not the struct that holds
// them.
void ScrewLevel::Describe(Fields& fields) {
    fields("UseHoleColor", _settings.useHoleColor);
    fields("CurrentGroupFirst", _settings.currentGroupFirst);
    fields("VisibleLayerCount", _settings.visibleLayerCount);
    fields("PreviewLayerCount", _settings.previewLayerCount);
    fields("PreviewStartLayer", _settings.previewStartLayer);
    fields("BoxColorLayerCount", _settings.boxColorLayerCount);
    fields("EnableDynamicBoxColorLayerAdjust", _settings.enableDynamicBoxColorLayerAdjust);
    fields("DynamicBoxColorLayerMode", _settings.dynamicBoxColorLayerMode);
    fields("LayerIgnoreCount", _settings.layerIgnoreCount);
    fields("DynamicAdjustStartLayer", _settings.dynamicAdjustStartLayer);
    fields("FirstLayerScrewSetCount", _settings.firstLayerScrewSetCount);
    fields("FirstLayerColors", _firstLayerColors)("Groups", _groups);
    fields("LayerRoot", _layerRoot)("m_EditorBackground", _editorBackground);
    fields("LayerPrefab", _layerPrefab)("BackGroundSprite", _backGroundSprite);
    fields("BackGround", _backGround)("Layers", _layerConfigs);
}

void ScrewLevel::Build(Ref<LevelDirector> director, int levelId) {
    _director = director;
    _levelId = levelId;
    // Kept because play changes the setting; the difficulty adjustments always start again from
    // this value.
    _initialBoxColorLayerCount = _settings.boxColorLayerCount;
    ResetScrewBaseLayerMask();
    // Comes before Init, so that each layer already has an index by then.
    FindLayers();
    for (const Ref<ScrewLayer>& layer : _layers)
        layer->Init(this);
}

void ScrewLevel::Deal(PaintDataPtr paint) {
    _paintData = paint ? paint : PsdExportData::Load(TableMgr::Table().TbScrewLevel().Get(_levelId).PaintName);
    // When skipped, no group gets claimable colours, the screws are not checked against the
    // picture, and the layers keep the indices that FindLayers gave them.
    if (!_settings.useHoleColor)
        DealColors();
    SetBoardColors();
    // Has to follow the deal, which may renumber the layers whose indices are read here.
    InitLayersState();
}

// "Layer10" loses everything before its first digit and gives 10; "Layer2_5" gives 2, as reading
// stops at the next character that is no digit. Without digits `find_first_of` returns `npos`,
// which `min` cuts to the length, so nothing is left to parse and the result is 0.
int ScrewLevel::LayerNumber(std::string_view nodeName) {
    constexpr std::string_view Digits = "0123456789";
    nodeName.remove_prefix(std::min(nodeName.find_first_of(Digits), nodeName.size()));
    return ParseNumber<int>(nodeName.substr(0, nodeName.find_first_not_of(Digits))).value_or(0);
}

void ScrewLevel::FindLayers() {
    _layers = _layerRoot->GetComponentsInChildren<ScrewLayer>();
    // Sorting by number puts Layer10 after Layer9, where sorting by text would put it before
    // Layer2. Layers with equal numbers keep the order in which they were found.
    std::ranges::stable_sort(_layers, {},
                             [](const Ref<ScrewLayer>& layer) { return LayerNumber(layer->GetNode().Name()); });
    for (int i = 0; i < std::ssize(_layers); ++i)
        _layers[i]->SetLayerIndex(i);
}

void ScrewLevel::SetBoardColors() {
    // A sliding window over the layers just above: each choice is handed at most
    // MIN_UNIQUE_BOARD_COLOR - 1 earlier colours, and the oldest drops out first.
    std::vector<BoardColor> recent;
    for (const Ref<ScrewLayer>& layer : _layers) {
        recent.push_back(layer->RandomBoardColor(recent));
        layer->CheckBoardName();
        if (recent.size() == MIN_UNIQUE_BOARD_COLOR)
            recent.erase(recent.begin());
    }
}

void ScrewLevel::Adapt() {
    const Ref<ILevelListener> listener = _director->LevelListener();
    if (!_editorBackground || !listener)
        return;
    const Rect area = listener->GetScrewAreaRect();
    Node& background = _editorBackground->GetNode();
    // How often the background fits into the area on each axis. An area of 900 by 1600 and a
    // background of 10 by 20 give 90 and 80; the smaller, 80, keeps the whole level inside.
    const Vec2 room = area.Size() / background.LocalScale();
    float scale = std::min(room.x, room.y);
    // A level without a row is not capped.
    if (const DRScrewLevel* row = TableMgr::Table().TbScrewLevel().GetOrDefault(_levelId); row && row->PageIndex < 1)
        scale = std::min(scale, MaxIntroScale);

    GetNode().SetLocalScale(scale);
    // The background's position is read after scaling, because the scale moves a background that
    // is off the level's origin.
    GetNode().SetPosition(GetNode().Position() + area.Center() - background.Position());
    // It has served as the measure and is no longer needed on screen.
    background.SetActive(false);
}

// Depth 0 is always in play, even with a visible count of 0. With three visible layers and one
// preview, depths 0 to 2 work, 3 is a preview and the rest wait. Before the preview start layer is
// on top there are no previews, and depth 3 waits too.
LayerState ScrewLevel::StateAtDepth(int depth, int topLayerIndex) const {
    const int previews = topLayerIndex < _settings.previewStartLayer - 1 ? 0 : _settings.previewLayerCount;
    if (depth == 0 || depth < _settings.visibleLayerCount)
        return LayerState::Work;
    return depth < _settings.visibleLayerCount + previews ? LayerState::Preview : LayerState::Wait;
}

void ScrewLevel::InitLayersState() {
    // Counts down from the maximum, so that each layer gets a lower number than the one above it.
    int number = MAX_SCEW_LAYER_COUNT;
    for (const Ref<ScrewLayer>& layer : _layers) {
        // No layer has finished yet, so the top index is 0 and a layer's index is its depth.
        layer->SetState(StateAtDepth(layer->LayerIndex(), 0));
        if (const int mask = GetScrewLayer(number--); mask >= 1)
            layer->SetLayerMask(mask);
        else
            Log::Error("LayerMask.Error:{}", _levelId);
    }
}

void ScrewLevel::UpdateLayersState() {
    const int topLayerIndex = GetTopLayerIndex();
    // Counts unfinished layers only, so those below a finished one move up. If layer 1 of five is
    // done, layers 0, 2 and 3 have depths 0, 1 and 2, and with three visible all of them work.
    int depth = 0;
    for (const Ref<ScrewLayer>& layer : _layers) {
        if (layer->State() == LayerState::None || layer->IsCompleteState())
            continue;
        // The depth rises for a waiting layer as well, but Wait itself is never set here, so no
        // layer is sent back to waiting.
        if (const LayerState state = StateAtDepth(depth++, topLayerIndex); state != LayerState::Wait)
            layer->SetState(state);
    }
}

LayerList ScrewLevel::WorkLayers() const {
    LayerList layers = _layers;
    std::erase_if(layers, [](const Ref<ScrewLayer>& layer) { return !layer->IsWorkLayer(); });
    return layers;
}

// Gives the layer's own index, which the deal may have changed, and not its place in the list.
int ScrewLevel::GetTopLayerIndex() const {
    for (const Ref<ScrewLayer>& layer : _layers) {
        if (layer->State() != LayerState::None && !layer->IsCompleteState())
            return layer->LayerIndex();
    }
    return -1;
}

int ScrewLevel::GetMinVisibleLayerMask() const {
    const LayerList layers = WorkLayers();
    // The layer is chosen by its LayerMask but the value returned is its GetBaseLayerMask. `min`
    // must not be given an empty range, hence the test.
    return layers.empty() ? -1 : std::ranges::min(layers, {}, &ScrewLayer::LayerMask)->GetBaseLayerMask();
}

// True for a level that has no layers.
bool ScrewLevel::LevelFinished(bool needBoardStatic) const {
    return std::ranges::all_of(_layers, [&](const Ref<ScrewLayer>& layer) {
        return needBoardStatic ? layer->State() == LayerState::Static : layer->IsCompleteState();
    });
}

int ScrewLevel::GetRemainLayerCount() const {
    return static_cast<int>(std::ranges::count(_layers, false, &ScrewLayer::IsCompleteState));
}

int ScrewLevel::GetRemainScrewCount() const {
    int count = 0;
    for (const Ref<ScrewLayer>& layer : _layers)
        count += layer->GetRemainScrewCount();
    return count;
}

ScrewList ScrewLevel::GetVisibleLayerRemainScrews(bool onlyFetchEnable) const {
    ScrewList screws;
    for (const Ref<ScrewLayer>& layer : WorkLayers())
        Append(screws, layer->GetRemainScrews());
    if (onlyFetchEnable)
        std::erase_if(screws, [this](const Ref<ScrewItem>& screw) { return _director->IsCovered(*screw); });
    return screws;
}

std::vector<int> ScrewLevel::GetVisibleLayerGroups() const {
    std::vector<int> groups;
    for (const Ref<ScrewLayer>& layer : WorkLayers())
        AddOnce(groups, layer->GroupIndex());
    return groups;
}

// Searches all layers, the waiting ones too, and not just those in play.
ScrewList ScrewLevel::GetGroupRemainScrews(int groupIndex) const {
    ScrewList screws;
    for (const Ref<ScrewLayer>& layer : _layers) {
        if (layer->GroupIndex() == groupIndex)
            Append(screws, layer->GetRemainScrews());
    }
    return screws;
}

// The message starts with the group's index, counted from 0. A successful check leaves the old
// message in place, so it has meaning only after a false result.
bool ScrewLevel::CheckGroupsSameLayer(const std::vector<LevelGroupConfig>& groups) {
    // Shared by all groups, so a layer named twice is refused both within one group and across
    // two.
    LayerList seen;
    for (int index = 0; index < std::ssize(groups); ++index) {
        const auto refuse = [&](const std::string& why) {
            _errorMsg = std::to_string(index) + why;
            return false;
        };
        if (groups[index].layers.empty())
            return refuse("组至少需要一个图层");
        for (const Ref<ScrewLayer>& layer : groups[index].layers) {
            // Must come before the duplicate test, whose message reads the layer's name.
            if (!layer)
                return refuse("组存在空图层");
            if (Holds(seen, layer))
                return refuse("组存在重复" + layer->GetNode().Name());
            seen.push_back(layer);
        }
    }
    return true;
}

LevelLayerConfig ScrewLevel::LayerAddFunction() {
    // An existing node is taken over as it is; size, sprite and transparency are set only on a new
    // one, so repeated calls do not stack backgrounds.
    if (!(_backGround = GetNode().Find("BackGround"))) {
        _backGround = Node::Create("BackGround", GetNode());
        _backGround->SetLocalScale({12, 16});
        const Ref<SpriteRenderer> sprite = _backGround->AddComponent<SpriteRenderer>();
        sprite->SetSprite(_backGroundSprite);
        sprite->SetAlpha(0.25f);
    }
    if (!(_layerRoot = GetNode().Find("Layers")))
        _layerRoot = Node::Create("Layers", GetNode());
    // The record is only returned, not stored; with two records present its name is "Layer3".
    return {.layerName = fmt::format("Layer{}", _layerConfigs.size() + 1)};
}

// Takes a copy, so a caller may pass an entry of the very list that is erased from. Name and
// object must both match for a record to go.
void ScrewLevel::LayerRemoveFunction(LevelLayerConfig layer) {
    std::erase_if(_layerConfigs, [&](const LevelLayerConfig& entry) {
        return entry.layerName == layer.layerName && entry.layerObject == layer.layerObject;
    });
    if (layer.layerObject)
        layer.layerObject->GetNode().DestroyImmediate();
}

} // namespace GameLogic
