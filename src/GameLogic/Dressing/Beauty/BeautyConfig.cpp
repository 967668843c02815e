/*
 * Answers questions about dressable models kept in a data asset: which model holds an accessory,
 * what unlocks it, how it sorts and which kinds exclude each other. The lookups by id on
 * BeautyConfig go through CheckDict, which fills their maps once from Models, while the queries on
 * a single model scan its own list. Both hand out pointers into the asset's vectors, so the asset
 * must outlive them and its lists must not be resized meanwhile. BeautyAccessory works the other
 * way and reads a placed node back into a config; BeautyManager keeps one shared set of effect
 * templates.
 */
#include "GameLogic/Dressing/Beauty/BeautyConfig.h"

#include "GameBase/SceneSingleton.h"
#include "GameBase/Utils.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {
namespace {

// Gives -1, 0 or 1. Since both tests fail for a NaN, a NaN on either side counts as equal.
int Compare(float mine, float theirs) {
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}

PerRun<Ref<BeautyManager>> beautyManager;

} // namespace

// The cost adds no counters of its own; these are the ones it inherits from CounterItem.
void BeautyCost::Describe(Fields& fields) {
    fields("Coin", Coin)("Diamond", Diamond)("Live", Live)("Exp", Exp)("Ad", Ad)("Cash", Cash)("Heart", Heart);
    fields("Money", Money);
}

void BeautyAccessoryConfig::Describe(Fields& fields) {
    fields("Remark", Remark)("IsDefault", IsDefault)("AccessoryId", AccessoryId)("HandId", HandId)("Sort", Sort);
    fields("UnlockChapter", UnlockChapter)("SkinId", SkinId)("AccType", AccType)("Posture", Posture)("Image", Image);
    fields("Position", Position)("SizeDelta", SizeDelta)("LocalScale", LocalScale)("ZIndex", ZIndex);
    fields("Counter", Counter)("ScoreRangeDown", ScoreRangeDown)("ScoreRangeUp", ScoreRangeUp);
}

void BeautyAccessoryConfig::Init() {
    // The counter is a value, so there is always one; a missing one in the asset reads as all zero.
}

AccessoryUnlockType BeautyAccessoryConfig::GetUnlockType() const {
    // The order of the tests decides mixed costs: with Ad 1 and Coin 500 the accessory is an ad
    // unlock and the coins are ignored.
    if (Counter.Ad >= 1)
        return AccessoryUnlockType::Ads;
    // Coins and diamonds are summed, so either one is enough. The remaining counters have no say:
    // an accessory that costs only Cash or Heart comes out as Free. InLock is never returned from
    // here.
    if (Counter.Coin + Counter.Diamond >= 1)
        return AccessoryUnlockType::Buy;
    return AccessoryUnlockType::Free;
}

int64_t BeautyAccessoryConfig::GetUnlockExpireTime(int64_t span) const {
    // With a span of 600 and a server clock at 1000, an ad unlock runs out at 1600. The -1 stands
    // for free and bought accessories, which get no end time.
    return GetUnlockType() == AccessoryUnlockType::Ads ? span + Utils::GetServerSeconds() : -1;
}

void BeautyAccessoryConfig::UpdateSort() {
    // A Sort of 1 or more was set by hand and is kept. Otherwise the kind's enum value is written
    // into the config itself, so a second call changes nothing once that value is above 0.
    if (Sort < 1)
        Sort = static_cast<int>(AccType);
}

int BeautyAccessoryConfig::CompareTo(const BeautyAccessoryConfig& item) const {
    return Compare(static_cast<float>(Sort), static_cast<float>(item.Sort));
}

// Compares the lower end of the lower range, while CompareByScoreMax takes the upper end of the
// upper range; the two can order the same accessories differently.
int BeautyAccessoryConfig::CompareByScoreMin(const BeautyAccessoryConfig& item) const {
    return Compare(ScoreRangeDown.x, item.ScoreRangeDown.x);
}

int BeautyAccessoryConfig::CompareByScoreMax(const BeautyAccessoryConfig& item) const {
    return Compare(ScoreRangeUp.y, item.ScoreRangeUp.y);
}

void AccessoryMutexPair::Describe(Fields& fields) {
    fields("Type1", Type1)("Type2", Type2);
}

void ZoomConfig::Describe(Fields& fields) {
    fields("Position", Position)("Scale", Scale);
}

void BeautyTaskMountConfig::Describe(Fields& fields) {
    fields("MountName", MountName)("MountPostion", MountPostion);
}

void BeautyModelConfig::Describe(Fields& fields) {
    fields("Name", Name)("ModelId", ModelId)("IconAssetId", IconAssetId)("IdleFile", IdleFile);
    fields("DefaultScale", DefaultScale)("HairPosition", HairPosition)("FacePosition", FacePosition);
    fields("TrunkPosition", TrunkPosition)("BottomPosition", BottomPosition)("EyePosition", EyePosition);
    fields("EarPosition", EarPosition)("NeckPosition", NeckPosition)("FootPosition", FootPosition);
    fields("HandPosition", HandPosition)("Body", Body)("BodySize", BodySize)("BodyPosition", BodyPosition);
    fields("Zoom", Zoom)("ZoomHand", ZoomHand)("Accessories", Accessories);
}

// The pointers lead into Accessories, in list order, and hold only until that list changes.
std::vector<const BeautyAccessoryConfig*> BeautyModelConfig::GetAccessoryConfigsFilter(bool isDefault) const {
    std::vector<const BeautyAccessoryConfig*> found;
    for (const BeautyAccessoryConfig& accessory : Accessories)
        if (accessory.IsDefault == isDefault)
            found.push_back(&accessory);
    return found;
}

const BeautyAccessoryConfig* BeautyModelConfig::GetAccessory(int accessoryId) const {
    // An entry that was never given an id has AccessoryId 0; this test keeps a query for 0 from
    // finding it. If an id occurs twice in the list, the first entry is returned.
    if (accessoryId <= 0)
        return nullptr;
    const auto found = std::ranges::find(Accessories, accessoryId, &BeautyAccessoryConfig::AccessoryId);
    return found == Accessories.end() ? nullptr : &*found;
}

std::vector<const BeautyAccessoryConfig*> BeautyModelConfig::GetAccssoryConfigsOfType(AccessoryType type,
                                                                                      bool sort) const {
    std::vector<const BeautyAccessoryConfig*> found;
    for (const BeautyAccessoryConfig& accessory : Accessories)
        if (accessory.AccType == type)
            found.push_back(&accessory);
    // Ascending, and only the list of pointers is reordered, not the asset. The sort is not
    // stable, so accessories with equal tops may come in either order.
    if (sort)
        std::ranges::sort(found, {}, [](const BeautyAccessoryConfig* item) { return item->ScoreRangeUp.y; });
    return found;
}

void BeautyConfig::Describe(Fields& fields) {
    fields("Remark", Remark)("Models", Models)("MutexPairs", MutexPairs)("SimpleModeHideTypes", SimpleModeHideTypes);
}

// Every lookup by id calls this first. It is const because the maps are mutable caches, and the
// optionals tell a map not yet built from one that is empty, so an asset without models is not
// walked again on each call.
void BeautyConfig::CheckDict() const {
    if (!_DictModel) {
        _DictModel.emplace();
        for (const BeautyModelConfig& model : Models)
            _DictModel->try_emplace(model.ModelId, &model);
    }
    // Must come after the model map, which it uses to recognise repeated ids. Say the models are 1
    // with accessories 10 and 11, 2 with 11 and 12, and another 1 with 13: then 11 belongs to
    // model 1, 12 to model 2, and 13 is not found at all.
    if (!_DictAcc) {
        _DictAcc.emplace();
        // Models are walked in the asset's own order, not by id: when two models hold the same accessory, the one
        // listed first owns it. A model whose id an earlier one already took is not walked.
        for (const BeautyModelConfig& model : Models) {
            // Each id was entered above, so at() cannot throw here. Comparing addresses tells the
            // model that took the id from a later one that repeats it.
            if (_DictModel->at(model.ModelId) != &model)
                continue;
            for (const BeautyAccessoryConfig& accessory : model.Accessories) {
                // The owner is recorded only when the accessory was new, which keeps both maps in
                // agreement about the model that was listed first.
                if (_DictAcc->try_emplace(accessory.AccessoryId, &accessory).second)
                    _DictAccOfModel[accessory.AccessoryId] = model.ModelId;
            }
        }
    }
}

const BeautyModelConfig* BeautyConfig::GetModelById(int modelId) const {
    CheckDict();
    const auto found = _DictModel->find(modelId);
    return found == _DictModel->end() ? nullptr : found->second;
}

const BeautyAccessoryConfig* BeautyConfig::GetAccessoryById(int accId) const {
    CheckDict();
    const auto found = _DictAcc->find(accId);
    return found == _DictAcc->end() ? nullptr : found->second;
}

int BeautyConfig::GetModelIdOfAcc(int accId) const {
    CheckDict();
    const auto found = _DictAccOfModel.find(accId);
    // Zero is also ModelId's default, so the answer tells a missing accessory from a held one only
    // while real models have other ids.
    return found == _DictAccOfModel.end() ? 0 : found->second;
}

std::vector<AccessoryType> BeautyConfig::GetMutexAccessoryTypes(AccessoryType type) const {
    std::vector<AccessoryType> found;
    for (const AccessoryMutexPair& pair : MutexPairs) {
        // A pair excludes in both directions, whichever side names the kind. Kinds repeated across
        // pairs are not merged, so callers may see the same one twice.
        if (pair.Type1 == type)
            found.push_back(pair.Type2);
        else if (pair.Type2 == type)
            found.push_back(pair.Type1);
    }
    return found;
}

bool BeautyConfig::IsSimpleModeType(AccessoryType type) const {
    return std::ranges::count(SimpleModeHideTypes, type) > 0;
}

void PickBoxConfig::Describe(Fields& fields) {
    fields("Remark", Remark)("Count", Count)("GoodsIds", GoodsIds)("BackGoodsIds", BackGoodsIds);
}

void BeautyAccessory::Describe(Fields& fields) {
    fields("Config", Config);
}

// Position, size and scale are taken before the picture is checked. Without an image or sprite the
// placement is therefore still updated, and Config.Image keeps its former value.
void BeautyAccessory::UpdateConfig(const std::string& modelName) {
    Node& node = GetNode();
    Config.Position = node.LocalPosition();
    Config.SizeDelta = node.Size();
    Config.LocalScale = node.LocalScale();
    const Ref<Image> image = GetComponent<Image>();
    if (!image || !image->Sprite()) {
        Log::Error("BeautyAccError:{},{}", modelName, node.Name());
        return;
    }
    // Model "m1" with a sprite named "ring" gives "m1/ring", the form that
    // BeautyAccessoryConfig::Image expects.
    Config.Image = modelName + "/" + std::string(image->Sprite()->ShortName());
}

REGISTER_COMPONENT(BeautyAccessory);

Ref<BeautyManager> BeautyManager::Instance() {
    return *beautyManager;
}

void BeautyManager::Describe(Fields& fields) {
    fields("FlyTemplate", FlyTemplate)("BeautyShowTemplate", BeautyShowTemplate)("BlingTemplate", BlingTemplate);
    fields("AccFocusTemplate", AccFocusTemplate);
}

void BeautyManager::OnAwake() {
    // A later manager, such as one in a scene loaded again, leaves the first in place and is not
    // moved under the singleton root.
    if (*beautyManager)
        return;
    *beautyManager = Ref<BeautyManager>(*this);
    // It outlives the scene that made it.
    GetNode().SetParent(SingletonRoot());
}

void BeautyManager::OnDestroy() {
    // Only the registered manager clears the reference; the end of a duplicate must not take the
    // first one away from Instance().
    if (*beautyManager == Ref<BeautyManager>(*this))
        *beautyManager = {};
}

REGISTER_COMPONENT(BeautyManager);

} // namespace GameLogic
