/*
 * Compares the house rows, and the furniture, tasks and chapters that belong to them, with the
 * house models. Inspect loads a house's template once and copies what it finds into a HouseModel,
 * which the later checks read instead of the node tree. CheckHouse sets that against the house's
 * defaults, furniture and tasks, with CheckFurniture for the single pieces. CheckHouses then goes
 * the other way and looks for furniture and chapters whose house does not exist.
 */
#include "Checks.h"

#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "GameLogic/Dressing/House/HouseRender.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbDressHouse.h"
#include "GameProto/GenConfig/TbSound.h"
#include "Platform/Core/EnumNames.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Templates.h"

namespace ContentCheck {
namespace {

using TableMgr::Table;

Place Row(std::string_view table, int id) {
    return {fmt::format("{}, row {}", table, id)};
}

/// What a house's model holds, as its rows name it.
struct HouseModel {
    // Stays false when the template is missing, fails to load or has no HouseRender. CheckHouse
    // then stops, because with the empty sets below each slot and mount would be reported as
    // missing too.
    bool loaded = false;
    int houseId = 0;
    // Can be null although the model is loaded, so it is tested separately wherever it is used.
    SkeletonDataPtr skeleton;
    std::set<EFurnitureType> slots;
    // The types that need an idle clip for each of their skins, as the model's own configuration
    // lists them.
    std::set<EFurnitureType> idles;
    std::set<std::string> mounts;
};

HouseModel Inspect(const Place& place, const DRDressHouse& house) {
    HouseModel model;
    if (!Templates::Exists(house.Prefab)) {
        place.Require(false, "there is no model {}", house.Prefab);
        return model;
    }
    place.Try([&] {
        Templates::Check(house.Prefab, [&](const Node& root) {
            const Ref<HouseRender> render = root.GetComponent<HouseRender>();
            // Require returns nothing, so returning its call reports the fault and leaves the
            // callback in one statement.
            if (!render)
                return place.Require(false, "the model {} has no HouseRender", house.Prefab);
            model.loaded = true;
            model.houseId = render->houseId;
            model.skeleton = render->skeletonAnimation ? render->skeletonAnimation->Data() : nullptr;
            for (const Ref<FurnitureSlot>& slot : root.GetComponentsInChildren<FurnitureSlot>(Inactive::Include))
                model.slots.insert(slot->furnitureType);
            for (const Ref<HouseTaskMount>& mount : root.GetComponentsInChildren<HouseTaskMount>(Inactive::Include))
                model.mounts.insert(mount->GetNode().Name());
            model.idles.insert(render->idleAnimConfigs.begin(), render->idleAnimConfigs.end());
            for (const Ref<Node>& point :
                 {render->LeftPoint, render->RightPoint, render->RolePoint, render->EffectRoot})
                place.Require(static_cast<bool>(point), "the model {} lacks one of its points", house.Prefab);
        });
    });
    return model;
}

// Expects a row of the house that the model was read from; CheckHouse picks them. Slot, icon,
// effect and sound can be checked without a skeleton and come first, then the skin, then the clips
// named after it.
void CheckFurniture(const DRDressFurniture& row, const HouseModel& model) {
    const Place place = Row("TbDressFurniture", row.Id);
    const std::string type(EnumName(row.FurnitureType));
    place.Require(model.slots.contains(row.FurnitureType), "the house has no slot for a {}", type);
    place.Require(ResourceHelper::GetHouseAccIconSprite(row.HouseId, row.Id) != nullptr, "its icon is missing");
    if (!row.Eeffect.empty())
        place.Require(Templates::Exists(row.Eeffect), "there is no effect {}", row.Eeffect);
    // The row holds a sound's AssetKey and not its id, so the table is searched by that field. An
    // empty text means no sound.
    if (!row.Sound.empty())
        place.Require(std::ranges::count(Table().TbSound().DataList(), row.Sound, &DRSound::AssetKey) > 0,
                      "no sound {}", row.Sound);
    // CheckHouse has reported the missing skeleton once; going on would repeat it for each piece
    // of furniture.
    if (!model.skeleton)
        return;
    // Unlike the effect and the sound, the skin may not be empty. Without it there is no base for
    // the clip names, so the check ends here.
    if (row.Skin.empty() || !model.skeleton->FindSkin(row.Skin))
        return place.Require(false, "the house's skeleton has no skin \"{}\"", row.Skin);
    // A swap without its clip ends at once and unseen; the idle loops only for the types that the model lists.
    std::vector<std::string> clips = {row.Skin + std::string(HouseRender::UpdateSuffix),
                                      row.Skin + std::string(HouseRender::FadeSuffix)};
    if (model.idles.contains(row.FurnitureType))
        clips.push_back(row.Skin + std::string(HouseRender::IdleSuffix));
    for (const std::string& clip : clips)
        place.Require(model.skeleton->FindAnimation(clip) != nullptr, "the house's skeleton has no clip {}", clip);
}

void CheckHouse(const DRDressHouse& house) {
    const Place place = Row("TbDressHouse", house.Id);
    const HouseModel model = Inspect(place, house);
    if (!model.loaded)
        return;
    place.Require(model.houseId == house.Id, "its model shows house {}", model.houseId);
    place.Require(model.skeleton != nullptr, "its model has no skeleton");
    std::set<EFurnitureType> defaults;
    for (const int id : house.DefaultFurnitures) {
        const DRDressFurniture* row = Table().TbDressFurniture().GetOrDefault(id);
        place.Require(row && row->HouseId == house.Id, "{} is no furniture of this house", id);
        // `insert` gives false for a type that is already in the set: defaults of the types A, B
        // and A bring a finding at the third. A piece of another house still adds its type, so the
        // clip for that type is asked for below as well.
        if (row)
            place.Require(defaults.insert(row->FurnitureType).second, "two defaults are a {}",
                          EnumName(row->FurnitureType));
    }
    if (model.skeleton) {
        for (const EFurnitureType type : defaults) {
            const std::string bling = HouseRender::BlingName(type);
            place.Require(model.skeleton->FindAnimation(bling) != nullptr, "the house's skeleton has no clip {}",
                          bling);
        }
    }
    for (const DRDressFurniture& row : Table().TbDressFurniture().DataList())
        if (row.HouseId == house.Id)
            CheckFurniture(row, model);

    // The house tasks of the chapters that show this house stand on its mounts and offer its furnitures.
    for (const DRDressTask& task : Table().TbDressTask().DataList()) {
        const DRDressTaskChapter* chapter = Table().TbDressTaskChapter().GetOrDefault(task.ChapterId);
        const DRDressTaskHouse* action = DRDressTaskExtends::GetHouseRow(task);
        // The row was fetched before the kind of the task was known, so it counts only together
        // with the test of TaskType.
        if (!chapter || chapter->StudioId != house.Id || task.TaskType != EDressTaskType::House || !action)
            continue;
        const Place taskPlace = Row("TbDressTaskHouse", action->Id);
        taskPlace.Require(model.mounts.contains(action->TaskMountName), "house {} has no mount \"{}\"", house.Id,
                          action->TaskMountName);
        // Each piece on offer has to match in both house and type; a piece of the right house but
        // of another type is reported.
        for (const int id : action->Skins) {
            const DRDressFurniture* row = Table().TbDressFurniture().GetOrDefault(id);
            taskPlace.Require(row && row->HouseId == house.Id && row->FurnitureType == action->FurnitureType,
                              "{} is no {} of house {}", id, EnumName(action->FurnitureType), house.Id);
        }
        // Only a Select action is asked for the icon of its furniture type.
        if (action->HouseActionType == EHouseActionType::Select)
            taskPlace.Require(ResourceHelper::GetHouseAccessoryTypeSprite(EnumName(action->FurnitureType)) != nullptr,
                              "the icon of the type {} is missing", EnumName(action->FurnitureType));
    }
}

} // namespace

void CheckHouses() {
    for (const DRDressHouse& house : Table().TbDressHouse().DataList())
        CheckHouse(house);
    // CheckHouse sees only furniture whose HouseId is that of an existing house. A row with an
    // unknown house is never reached from there, so it has to be looked for from this side.
    for (const DRDressFurniture& row : Table().TbDressFurniture().DataList())
        Row("TbDressFurniture", row.Id)
            .Require(Table().TbDressHouse().GetOrDefault(row.HouseId) != nullptr, "there is no house {}", row.HouseId);
    for (const DRDressTaskChapter& chapter : Table().TbDressTaskChapter().DataList()) {
        const Place place = Row("TbDressTaskChapter", chapter.Id);
        // From 1 up the StudioId is the id of a house row. At 0 and below the chapter has no
        // house, and its background picture is checked instead.
        if (chapter.StudioId >= 1)
            place.Require(Table().TbDressHouse().GetOrDefault(chapter.StudioId) != nullptr, "there is no house {}",
                          chapter.StudioId);
        else // Home shows this picture in place of a room.
            place.Require(Sprites::Find(chapter.BackGround) != nullptr, "there is no background picture \"{}\"",
                          chapter.BackGround);
    }
}

} // namespace ContentCheck
