#pragma once

#include "GameLogic/Screw/PsdExportData.h"
#include "GameLogic/Screw/ScrewLayer.h"

namespace Platform {
struct Sprite;
}

namespace GameLogic {

/// When the number of layers that feed orders is judged anew, and how readily it rises.
enum class BoxColorLayerAdjustMode {
    Simple, ///< with each completed order; a rise lasts for one order
    Middle, ///< with each taken screw; rises six times in ten
    Hard,   ///< with each taken screw; always rises
};
ENUM_NAMES(BoxColorLayerAdjustMode, Simple, Middle, Hard);

enum class ReviveSource { Ad, Diamond };

/// Layers whose screws are dealt together, in sets of three of a colour.
struct LevelGroupConfig {
    /// How many of its screws then trade colours with other groups' screws.
    int configValue = 0;
    LayerList layers;
    /// One entry for each of its sets that no order has claimed.
    std::vector<ColorIndex> groupColors;

    void AddColor(ColorIndex color) { groupColors.push_back(color); }
    int ColorCount() const { return static_cast<int>(groupColors.size()); }
    /// Claims one set; false when there is none of that colour.
    bool PickColor(ColorIndex color);

    /// Fields: ConfigValue, Layers.
    void Describe(Fields& fields);
};

/// An authoring record.
struct LevelLayerConfig {
    std::string layerName;
    int totalBoardCount = 1;
    Ref<ScrewLayer> layerObject;

    void Describe(Fields& fields);
};

/// The root of a level's template: a stack of layers, of which the top few are in play. docs/PUZZLE.md has the rules.
class ScrewLevel : public Component {
public:
    using BoxColorLayerAdjustMode = GameLogic::BoxColorLayerAdjustMode;
    using ReviveSource = GameLogic::ReviveSource;

    /// What the template sets, under the same names in PascalCase. Some change during an attempt.
    struct Settings {
        /// The screws take their holes' colours and nothing is dealt.
        bool useHoleColor = false;
        /// Chooses the order colour strategy when the level is loaded.
        bool currentGroupFirst = false;
        int visibleLayerCount = 3;
        int previewLayerCount = 1;
        /// Previews show once this layer, counted from 1, is on top.
        int previewStartLayer = 0;
        /// The layers in play, from the top, that feed orders.
        int boxColorLayerCount = 3;
        bool enableDynamicBoxColorLayerAdjust = true;
        BoxColorLayerAdjustMode dynamicBoxColorLayerMode = BoxColorLayerAdjustMode::Hard;
        /// A layer with no more screws than this is almost empty.
        int layerIgnoreCount = 3;
        /// The count changes once this layer, counted from 1, is on top.
        int dynamicAdjustStartLayer = 4;
        /// The sets that lie whole on the top layer; the first orders ask for them.
        int firstLayerScrewSetCount = 2;
    };

    /// Makes the screws, without a colour. Draws nothing from the shared random source, so that a level built ahead of
    /// the frame that deals it is dealt as one built in that frame.
    void Build(Ref<LevelDirector> director, int levelId);
    /// Deals the screws' and the boards' colours and brings the first layers into play; once, after `Build`. Without
    /// `paint` it reads the picture of the level's row. Throws when the level could not be completed, as when its
    /// screws do not match its picture.
    void Deal(PaintDataPtr paint);

    /// Centres the level in the listener's screw area and scales it to fit.
    void Adapt();

    const Settings& Config() const { return _settings; }
    Ref<LevelDirector> Director() const { return _director; }
    int LevelId() const { return _levelId; }
    const PaintDataPtr& PaintData() const { return _paintData; }
    float ScrewLevelScale() const { return GetNode().LocalScale().x; }
    /// Covers the area that the level was designed for. Its node is inactive after `Adapt`.
    Ref<SpriteRenderer> EditorBackground() const { return _editorBackground; }

    /// The base of the sorting orders. Setting it changes none that were given already.
    int ScrewBaseLayerMask() const { return _screwBaseLayerMask; }
    void SetScrewBaseLayerMask(int newLayer) { _screwBaseLayerMask = newLayer; }
    void ResetScrewBaseLayerMask() { _screwBaseLayerMask = ScrewConstant::SCREW_BASE_LAYER_MASK; }
    /// The lowest sorting order of a layer in play; -1 when there is none.
    int GetMinVisibleLayerMask() const;

    // Layers. "Visible" ones are those in play.

    /// Top first.
    const LayerList& GetScrewLayers() const { return _layers; }
    /// The number in a layer's node's name ("Layer10"), by which the layers are ordered from the top; 0 without one.
    static int LayerNumber(std::string_view nodeName);
    /// Moves the remaining layers up after one has finished.
    void UpdateLayersState();
    /// Of the first layer that is not complete; -1 when there is none.
    int GetTopLayerIndex() const;
    bool LevelFinished(bool needBoardStatic) const;
    int GetRemainLayerCount() const;
    int GetRemainScrewCount() const;
    /// With `onlyFetchEnable`, only those that no board covers.
    ScrewList GetVisibleLayerRemainScrews(bool onlyFetchEnable) const;
    std::vector<int> GetVisibleLayerGroups() const;
    ScrewList GetGroupRemainScrews(int groupIndex) const;

    // The colours that orders can claim (ScrewLevel.Colors.cpp). "Box layers" are those that feed orders.

    std::vector<LevelGroupConfig>& Groups() { return _groups; }
    const std::vector<ColorIndex>& FirstLayerColors() const { return _firstLayerColors; }
    /// Claims a first-layer set: that colour's, or for `Unknown` the next. `Unknown` when there is none.
    ColorIndex PickFirstLayerColor(ColorIndex color);
    /// Claims a set from the first group that has one; false when none has.
    bool RemoveColorFromAnyGroup(ColorIndex color);
    std::vector<ColorIndex> GetBoxLayerColors() const;
    std::vector<int> GetBoxLayerGroups() const;
    /// The colours that the topmost group in play both shows and can still hand out; `groupIndex` is -1 without any.
    std::vector<ColorIndex> GetBoxLayerColorsOfFirstGroup(int& groupIndex) const;
    /// The first unclaimed set and its group; (`Unknown`, -1) when all are claimed.
    std::pair<ColorIndex, int> GetGroupRemainColor() const;

    // Dynamic difficulty (ScrewLevel.Difficulty.cpp)

    /// After a tapped screw has been taken.
    void AdjustBoxColorLayerCountOnScrewRemoved();
    /// After an order has received its last rope.
    void OnOrderCompletedAdjustBoxColorLayerCount() { AdjustBoxColorLayerCountSimple(); }
    /// In the listed levels a revive eases the rest of the attempt: only the top layer feeds orders.
    void OnFailReviveForBoxColorAdjust(ReviveSource source);
    bool IsLevelInReviveAdjustList() const;

    // Authoring

    /// Every group has layers, and no layer is in two; otherwise `ErrorMsg` says what is wrong.
    bool CheckGroupsSameLayer(const std::vector<LevelGroupConfig>& groups);
    const std::string& ErrorMsg() const { return _errorMsg; }
    std::vector<LevelLayerConfig>& Layers() { return _layerConfigs; }
    LevelLayerConfig LayerAddFunction();
    void LayerRemoveFunction(LevelLayerConfig layer);

    /// Fields: those of `Settings`, FirstLayerColors, Groups, LayerRoot, m_EditorBackground; for authoring also
    /// LayerPrefab, BackGroundSprite, BackGround, Layers.
    void Describe(Fields& fields) override;

private:
    void FindLayers();
    void InitLayersState();
    void SetBoardColors();
    LayerState StateAtDepth(int depth, int topLayerIndex) const;
    LayerList WorkLayers() const;
    LayerList BoxLayers(int count) const;

    void DealColors();
    void AssignGroupColors(std::vector<ColorIndex> colors);
    int AssignFirstLayerSets(LevelGroupConfig& group, std::vector<ColorIndex>& pool);
    void FixGroupColors();

    void AdjustBoxColorLayerCountSimple();
    std::optional<bool> IsAFeedingLayerLow() const;

    Settings _settings;
    std::vector<ColorIndex> _firstLayerColors;
    std::vector<LevelGroupConfig> _groups;
    Ref<Node> _layerRoot;
    Ref<SpriteRenderer> _editorBackground;

    Ref<ScrewLayer> _layerPrefab;
    std::shared_ptr<const Sprite> _backGroundSprite;
    Ref<Node> _backGround;
    std::vector<LevelLayerConfig> _layerConfigs;
    std::string _errorMsg;

    Ref<LevelDirector> _director;
    int _levelId = 0;
    PaintDataPtr _paintData;
    int _screwBaseLayerMask = ScrewConstant::SCREW_BASE_LAYER_MASK;
    LayerList _layers;
    int _initialBoxColorLayerCount = 0;
};

} // namespace GameLogic
