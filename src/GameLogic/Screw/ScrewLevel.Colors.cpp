// The deal, and the book of colours that orders claim from. Every real step of the picture stands for one set of three
// screws and for one order; a level in which these do not match cannot be won, so it is refused.

#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Screw/ScrewHelper.h"
#include "Platform/Core/Log.h"

namespace GameLogic {

using namespace ScrewConstant;
using namespace ScrewHelper;

bool LevelGroupConfig::PickColor(ColorIndex color) {
    return RemoveFirst(groupColors, color);
}

// Each ordinary texture puts one entry into the pool, repeats included, since each entry pays for
// one set of three screws. The groups are checked before the deal because AssignFirstLayerSets
// reads the first group's front layer, which must exist and not be null.
void ScrewLevel::DealColors() {
    std::vector<ColorIndex> pool;
    for (const SampleExportData& entry : _paintData->textures) {
        if (!entry.IsSpecialTexture())
            pool.push_back(entry.color);
    }
    if (!CheckGroupsSameLayer(_groups))
        throw Error("{}", _errorMsg);
    AssignGroupColors(std::move(pool));
    // Layers are found in the node tree but groups are named by the template, so a layer can be in
    // the first and in none of the second. Nothing would have dealt its screws a colour.
    for (const Ref<ScrewLayer>& layer : _layers) {
        if (layer->GroupIndex() < 0)
            throw Error("==>levelId.LayerWithoutGroup:{},{}", _levelId, layer->GetNode().Name());
    }
    // Comes last, as it trades colours that must already be on the screws.
    FixGroupColors();
}

// Works through the groups in order, each taking its colours off the front of the shuffled list.
// Example: a first group with 12 holes and two first-layer sets starts at -6 and ends at 6, so its
// six uncoloured screws take the next two colours.
void ScrewLevel::AssignGroupColors(std::vector<ColorIndex> colors) {
    Random::Shared().Shuffle(colors);
    int layerIndex = 0;
    for (int groupIndex = 0; groupIndex < std::ssize(_groups); ++groupIndex) {
        LevelGroupConfig& group = _groups[groupIndex];
        int remain = groupIndex == 0 ? -SCREW_COUNT_PER_SET * AssignFirstLayerSets(group, colors) : 0;
        ScrewList unset;
        for (const Ref<ScrewLayer>& layer : group.layers) {
            // Indices run on from group to group and replace those that FindLayers gave. The first
            // group's first layer becomes 0, the one that FixGroupColors may spare.
            layer->SetLayerIndex(layerIndex++);
            layer->SetGroupIndex(groupIndex);
            remain += layer->HoleCount();
            Append(unset, layer->GetUnsetScrews());
        }

        const int sets = remain / SCREW_COUNT_PER_SET;
        if (remain % SCREW_COUNT_PER_SET != 0)
            throw Error("==>levelId.HoleCountError:{}", _levelId);
        // Once this holds, `dealt` and `unset` have the same length, so the loop that pairs them
        // stays in range. A negative `remain` is refused here too.
        if (remain != std::ssize(unset))
            throw Error("==>levelId.unsetScrewCount not match:{},{}", remain, unset.size());
        if (std::ssize(colors) < sets)
            throw Error("==>levelId.lineSetCountError:{},screwSetCount:{},colorCount {}", _levelId, sets,
                        colors.size());

        std::vector<ColorIndex> dealt;
        for (int set = 0; set < sets; ++set) {
            // The group's book gets one entry for a set while `dealt` gets three, one for each
            // screw.
            group.AddColor(colors[set]);
            dealt.insert(dealt.end(), SCREW_COUNT_PER_SET, colors[set]);
        }
        colors.erase(colors.begin(), colors.begin() + sets);
        // Spreads the three screws of a set over the group's layers.
        Random::Shared().Shuffle(dealt);
        for (int i = 0; i < remain; ++i)
            unset[i]->SetColorIndex(dealt[i]);
    }
    // A colour left over is a step of the picture that no screws could ever fill.
    if (!colors.empty())
        throw Error("==>levelId.PaintStepSurplus:{},stepsWithoutScrews:{}", _levelId, colors.size());
}

/// Colours the first screws of the top layer three by three, and gives the number of sets.
int ScrewLevel::AssignFirstLayerSets(LevelGroupConfig& group, std::vector<ColorIndex>& pool) {
    const int wanted = _settings.firstLayerScrewSetCount;
    if (wanted < 1)
        return 0;
    // Without a list from the template, the first colours of the shuffled pool serve. If the pool
    // is too small, the deal goes on with no first-layer sets.
    if (_firstLayerColors.empty()) {
        if (std::ssize(pool) < wanted) {
            Log::Error("==>levelId.FirstLayerColorsNotEnough:{}, need:{}, remainPool:{}", _levelId, wanted,
                       pool.size());
            return 0;
        }
        // Only copied here; the loop below takes them out of the pool, as it does for colours set
        // by hand.
        _firstLayerColors.assign(pool.begin(), pool.begin() + wanted);
    } else if (std::ssize(_firstLayerColors) != wanted) {
        Log::Error("==>levelId.FirstLayerManualConfigMismatch:{}, manualCount:{}, need:{}", _levelId,
                   _firstLayerColors.size(), wanted);
        // An order for a colour beyond the dealt sets might find no screws.
        _firstLayerColors.resize(std::min<std::size_t>(_firstLayerColors.size(), wanted));
    }

    // Each colour leaves the pool, so that it is not dealt a second time, and enters the group's
    // book like any other set.
    for (const ColorIndex color : _firstLayerColors) {
        if (!RemoveFirst(pool, color))
            throw Error("==>levelId.FirstLayerManualColorNotInPool:{}, color:{}", _levelId, EnumName(color));
        if (group.layers.front()->SetScrewColor(color, SCREW_COUNT_PER_SET) == 0)
            throw Error("==>levelId.FirstLayerScrewCountError:{}", _levelId);
        group.AddColor(color);
    }
    // Can be less than `wanted`: a list of one colour where two are wanted stays at one, and the
    // caller must subtract only what was really coloured.
    return static_cast<int>(_firstLayerColors.size());
}

/// Lets some screws of every group trade colours, so that a set may have to wait for a screw from further down.
void ScrewLevel::FixGroupColors() {
    ScrewList chosen;
    for (const LevelGroupConfig& group : _groups) {
        ScrewList candidates;
        for (const Ref<ScrewLayer>& layer : group.layers) {
            // While first-layer sets are wanted, the top layer takes no part, so that its sets
            // stay whole.
            if (layer->LayerIndex() != 0 || _settings.firstLayerScrewSetCount < 1)
                Append(candidates, layer->Screws());
        }
        // A group trades only if it has more candidates than `configValue`: with a value of 10,
        // ten screws stay as they are and eleven give ten.
        if (group.configValue <= 0 || std::ssize(candidates) <= group.configValue)
            continue;
        Random::Shared().Shuffle(candidates);
        candidates.resize(group.configValue);
        Append(chosen, candidates);
    }

    // The pool holds exactly the colours of the chosen screws, so trading only rearranges them.
    // The number of screws of each colour in the level stays the same, and the groups' books need
    // no change.
    std::vector<ColorIndex> pool;
    for (const Ref<ScrewItem>& screw : chosen)
        pool.push_back(screw->ColorIndex());
    Random::Shared().Shuffle(pool);
    for (const Ref<ScrewItem>& screw : chosen) {
        // Searches from the back for a colour other than the screw's own. With A, B, A left and a
        // screw of A, it passes the last A and takes B. If only its own colour is left, it ends on
        // the first entry and the screw keeps its colour.
        auto pick = pool.end() - 1;
        while (pick != pool.begin() && *pick == screw->ColorIndex())
            --pick;
        screw->SetColorIndex(*pick);
        pool.erase(pick);
    }
}

ColorIndex ScrewLevel::PickFirstLayerColor(ColorIndex color) {
    if (color == ColorIndex::Unknown && !_firstLayerColors.empty())
        color = _firstLayerColors.front();
    if (!RemoveFirst(_firstLayerColors, color))
        return ColorIndex::Unknown;
    // A first-layer set is in two books, this list and its group's, and must leave both, or a
    // later order could claim it again.
    RemoveColorFromAnyGroup(color);
    return color;
}

bool ScrewLevel::RemoveColorFromAnyGroup(ColorIndex color) {
    // The test itself claims the set. `any_of` stops at the first success, so no second group
    // loses one.
    return std::ranges::any_of(_groups, [color](LevelGroupConfig& group) { return group.PickColor(color); });
}

// Top first. A count beyond the layers in play gives all of them, and a negative one gives none.
LayerList ScrewLevel::BoxLayers(int count) const {
    LayerList layers = WorkLayers();
    layers.resize(std::clamp(count, 0, static_cast<int>(layers.size())));
    return layers;
}

// Lists what the screws show, whether or not a set of that colour is still unclaimed;
// GetBoxLayerColorsOfFirstGroup checks that as well.
std::vector<ColorIndex> ScrewLevel::GetBoxLayerColors() const {
    std::vector<ColorIndex> colors;
    for (const Ref<ScrewLayer>& layer : BoxLayers(_settings.boxColorLayerCount)) {
        for (const ColorIndex color : layer->GetVisibleScrewColors())
            AddOnce(colors, color);
    }
    return colors;
}

std::vector<int> ScrewLevel::GetBoxLayerGroups() const {
    std::vector<int> groups;
    for (const Ref<ScrewLayer>& layer : BoxLayers(_settings.boxColorLayerCount)) {
        if (layer->GroupIndex() >= 0)
            AddOnce(groups, layer->GroupIndex());
    }
    return groups;
}

std::vector<ColorIndex> ScrewLevel::GetBoxLayerColorsOfFirstGroup(int& groupIndex) const {
    groupIndex = -1;
    std::vector<ColorIndex> colors;
    // Counts only layers that contribute a colour. With a limit of 2 and nothing claimable on the
    // top layer, the second and third can still both feed, if they share a group.
    int feeding = 0;
    for (const Ref<ScrewLayer>& layer : WorkLayers()) {
        const int group = layer->GroupIndex();
        if (feeding >= _settings.boxColorLayerCount || group < 0 || (groupIndex >= 0 && group != groupIndex))
            continue;
        std::vector<ColorIndex> claimable = layer->GetVisibleScrewColors();
        std::erase_if(claimable, [&](ColorIndex color) { return !Holds(_groups[group].groupColors, color); });
        if (claimable.empty())
            continue;
        for (const ColorIndex color : claimable)
            AddOnce(colors, color);
        // The group is settled by the first layer with something to claim, not simply by the top
        // one; from then on layers of other groups are passed over.
        groupIndex = group;
        ++feeding;
    }
    return colors;
}

// Only looks; the set stays in the group's book until it is claimed.
std::pair<ColorIndex, int> ScrewLevel::GetGroupRemainColor() const {
    for (int index = 0; index < std::ssize(_groups); ++index) {
        if (_groups[index].ColorCount() > 0)
            return {_groups[index].groupColors.front(), index};
    }
    return {ColorIndex::Unknown, -1};
}

} // namespace GameLogic
