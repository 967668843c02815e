/*
 * Looks up what the character and skin effect rows name in the loaded models, skeletons and other
 * tables, and reports what is not there. Each character goes through CheckModel, which loads its
 * model, passes the skeleton on to CheckSkins and CheckTasks, and then loads the form model and
 * the camera group. Effects are checked afterwards on their own. A failed Require only reports and
 * lets the code run on, so whatever was found missing has to be tested again before it is used.
 */
#include "Checks.h"

#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "GameLogic/Dressing/Human/HumanClipper.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbHumanModel.h"
#include "GameProto/GenConfig/TbHumanSkin.h"
#include "GameProto/GenConfig/TbSkinEffect.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Render/VirtualCamera.h"
#include "Platform/Scene/Templates.h"

namespace ContentCheck {
namespace {

using TableMgr::Table;

Place Row(std::string_view table, int id) {
    return {fmt::format("{}, row {}", table, id)};
}

// True for an empty text too, because `all_of` holds when there are no characters. The parameter
// is an unsigned char since `isspace` is undefined for the negative values that bytes beyond ASCII
// can have as plain char.
bool IsBlank(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c); });
}

/// The tasks of the chapters that show this character, in table order, with their rows.
std::vector<std::pair<const DRDressTask*, const DRDressTaskHuman*>> TasksOf(int humanId) {
    std::vector<std::pair<const DRDressTask*, const DRDressTaskHuman*>> tasks;
    for (const DRDressTask& task : Table().TbDressTask().DataList()) {
        const DRDressTaskChapter* chapter = Table().TbDressTaskChapter().GetOrDefault(task.ChapterId);
        // The row may be null here. The task is kept all the same, so that CheckTasks can report
        // the row that its TaskExtend does not lead to.
        if (chapter && chapter->ModelId == humanId && DRDressTaskExtends::IsHumanTask(task))
            tasks.emplace_back(&task, DRDressTaskExtends::GetHumanRow(task));
    }
    return tasks;
}

// Goes from the character's accessories to their skin rows, and from those to the skins and clips
// of the skeleton. The idle clip comes first because CheckTasks takes it as the idle that a
// character starts in.
void CheckSkins(const Place& place, const DRHumanModel& model, const SkeletonData& data) {
    place.Require(data.FindAnimation(HumanRender::DefaultIdleAnimName), "the skeleton {} has no clip idle", data.name);
    for (const DRHumanAcc& acc : Table().TbHumanAcc().DataList()) {
        if (acc.HumanId != model.Id)
            continue;
        for (const int skinId : acc.Skins) {
            const DRHumanSkin* skin = Table().TbHumanSkin().GetOrDefault(skinId);
            const Place accessory = Row("TbHumanAcc", acc.Id);
            accessory.Require(skin, "there is no skin row {}", skinId);
            // The absence is reported already, and the checks below read the row.
            if (!skin)
                continue;
            accessory.Require(data.FindSkin(skin->Skin) != nullptr, "the skeleton {} has no skin {}", data.name,
                              skin->Skin);
            // A blank clip name is allowed and means that there is nothing to look up; the skin
            // itself has no such exception.
            accessory.Require(IsBlank(skin->AnimationName) || data.FindAnimation(skin->AnimationName),
                              "the skeleton {} has no clip {}", data.name, skin->AnimationName);
        }
    }
    // An effect without a model of its own is a clip of the character's.
    for (const DRSkinEffect& effect : Table().TbSkinEffect().DataList()) {
        // These rows are not narrowed to one character, so the clip has to be in the skeleton of
        // each character that gets this far.
        if (IsBlank(effect.Path) && !IsBlank(effect.Anim))
            Row("TbSkinEffect", effect.Id)
                .Require(data.FindAnimation(effect.Anim), "the skeleton {} has no clip {}", data.name, effect.Anim);
    }
    // The ids in DefaultSkins are looked up as accessory rows, not as skin rows. An accessory that
    // exists but belongs to another character is reported as well.
    for (const int id : model.DefaultSkins) {
        const DRHumanAcc* acc = Table().TbHumanAcc().GetOrDefault(id);
        place.Require(acc && acc->HumanId == model.Id, "the default {} is no accessory of this character", id);
    }
}

/// Mounts by the tasks' names, the idles they change to with the clips that lead there, and their effects' clips.
void CheckTasks(const DRHumanModel& model, const Node& root, const SkeletonData& data) {
    // The pointer is never read. Callers pass a null of the wanted type only so that the template
    // can deduce `Mount` from it.
    const auto hasMount = [&root]<class Mount>(const std::string& name, Mount*) {
        const auto mounts = root.GetComponentsInChildren<Mount>(Inactive::Include);
        return std::ranges::any_of(mounts, [&](const Ref<Mount>& mount) { return mount->GetNode().Name() == name; });
    };
    // The idle in force, carried from task to task, which makes the table's order matter. With A
    // in force, a task that names B needs the clip B and the clip A with the change suffix. If the
    // next one names B again, nothing more is needed; if it names C, it needs C, and B with the
    // suffix.
    std::string idle(HumanRender::DefaultIdleAnimName);
    for (const auto& [task, row] : TasksOf(model.Id)) {
        const Place place = Row("TbDressTask", task->Id);
        place.Require(row, "there is no TbDressTaskHuman row {}", task->TaskExtend);
        if (!row)
            continue;
        if (!row->TaskMountName.empty()) {
            place.Require(hasMount(row->TaskMountName, static_cast<HumanTaskMount*>(nullptr)),
                          "the model {} has no task mount {}", model.PrefabName, row->TaskMountName);
            // The condition reads as "if Select, then": other actions pass without an accessory
            // mount. A Select task needs both kinds of mount under the same name.
            place.Require(row->ActionType != EHumanActionType::Select ||
                              hasMount(row->TaskMountName, static_cast<HumanAccMount*>(nullptr)),
                          "the model {} has no accessory mount {}", model.PrefabName, row->TaskMountName);
        }
        if (!IsBlank(task->HunanIdleName) && task->HunanIdleName != idle) {
            // The clip that leads over is named after the idle being left, so `idle` may change
            // only after this loop.
            for (const std::string& clip : {task->HunanIdleName, idle + std::string(HumanRender::ChangeSuffix)})
                place.Require(data.FindAnimation(clip), "the skeleton {} has no clip {}", data.name, clip);
            idle = task->HunanIdleName;
        }
        for (const int effectId : {row->StartEffectId, row->EndEffectId}) {
            // Zero and below stand for no effect at this end of the task.
            if (effectId <= 0)
                continue;
            place.Require(Table().TbSkinEffect().GetOrDefault(effectId), "there is no skin effect {}", effectId);
        }
    }
}

// Loads up to three templates, each in a Try of its own, so that an error in one becomes a finding
// and the others are still checked.
void CheckModel(const DRHumanModel& model) {
    const Place place = Row("TbHumanModel", model.Id);
    place.Try([&] {
        Templates::Check(model.PrefabName, [&](const Node& root) {
            const Ref<HumanRender> render = root.GetComponent<HumanRender>();
            place.Require(bool(render), "the model {} has no HumanRender", model.PrefabName);
            // This leaves only the callback; the form model and the camera group are checked all
            // the same.
            if (!render)
                return;
            place.Require(render->humanId == model.Id, "the model {} is of character {}", model.PrefabName,
                          render->humanId);
            for (const Ref<Node>& point :
                 {render->Face, render->Hair, render->Trunk, render->Eye, render->Ear, render->Neck, render->Foot})
                place.Require(bool(point), "the model {} lacks a named point", model.PrefabName);
            // A missing animation component and one without data both come out as null, and so
            // share one finding.
            const SkeletonDataPtr data = render->skeletonAnimation ? render->skeletonAnimation->Data() : nullptr;
            place.Require(data != nullptr, "the model {} has no skeleton", model.PrefabName);
            if (!data)
                return;
            CheckSkins(place, model, *data);
            CheckTasks(model, root, *data);
        });
    });
    // The form model is optional, so a blank name is skipped. The camera group further down has no
    // such exception.
    if (!IsBlank(model.UIPrefab)) {
        // The character as forms show her, such as a talk's portrait.
        place.Try([&] {
            Templates::Check(model.UIPrefab, [&](const Node& root) {
                const Ref<HumanClipper> clipper = root.GetComponentInChildren<HumanClipper>(Inactive::Include);
                place.Require(clipper && clipper->HumanId() == model.Id, "the UI model {} shows no character {}",
                              model.UIPrefab, model.Id);
                place.Require(bool(root.GetComponentInChildren<SkeletonAnimation>(Inactive::Include)),
                              "the UI model {} has no skeleton", model.UIPrefab);
            });
        });
    }
    place.Try([&] {
        Templates::Check(model.CameraName, [&](const Node& root) {
            const Ref<HumanVcamGroup> group = root.GetComponent<HumanVcamGroup>();
            const auto isCamera = [](const Ref<Node>& cam) { return cam && cam->GetComponent<VirtualCamera>(); };
            // The group is tested first because the other two operands read its cameras.
            place.Require(group && isCamera(group->makeUpCam) && isCamera(group->handCam),
                          "the camera group {} lacks its two close-ups", model.CameraName);
        });
    });
}

void CheckEffect(const DRSkinEffect& effect) {
    const Place place = Row("TbSkinEffect", effect.Id);
    std::string type = effect.Type;
    // Compared in lower case, so "Spine" and "SPINE" both pass. The finding still shows the type
    // as the table spells it.
    std::ranges::transform(type, type.begin(), [](unsigned char c) { return std::tolower(c); });
    place.Require(type == "spine" || type == "particle", "the type {} is neither spine nor particle", effect.Type);
    if (type != "spine" && type != "particle")
        return;
    // Without a path the clip is one of the character's own, and CheckSkins looks for it in the
    // skeletons. Here it is enough that the row names one.
    if (IsBlank(effect.Path)) {
        place.Require(!IsBlank(effect.Anim), "it names neither a model nor a clip");
        return;
    }
    place.Try([&] {
        Templates::Check(effect.Path, [&](const Node& root) {
            // Particles play no clip, so Anim is not looked at for them.
            if (type == "particle") {
                place.Require(bool(root.GetComponentInChildren<ParticleSystem>(Inactive::Include)),
                              "the effect {} has no particles", effect.Path);
                return;
            }
            const Ref<SkeletonAnimation> skeleton = root.GetComponentInChildren<SkeletonAnimation>(Inactive::Include);
            // A blank text, "-1" and "-1.0" all count as naming no clip. The skeleton must then
            // have a starting animation: "-1" with an empty one is reported, while "-1" with a
            // starting clip passes.
            const bool named = !IsBlank(effect.Anim) && effect.Anim != "-1" && effect.Anim != "-1.0";
            place.Require(skeleton && skeleton->Data() &&
                              (named ? skeleton->Data()->FindAnimation(effect.Anim) != nullptr
                                     : !skeleton->StartingAnimation().empty()),
                          "the effect {} has no clip {}", effect.Path, named ? effect.Anim : "to start with");
        });
    });
}

} // namespace

void CheckCharacters() {
    for (const DRHumanModel& model : Table().TbHumanModel().DataList())
        CheckModel(model);
    // Runs over the whole table, so an effect that no task refers to is checked too.
    for (const DRSkinEffect& effect : Table().TbSkinEffect().DataList())
        CheckEffect(effect);
}

} // namespace ContentCheck
