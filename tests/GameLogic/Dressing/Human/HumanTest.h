#pragma once

#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbDressTaskChapter.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Scene/Scene.h"
#include "Support/GameLogic/LocalServerTest.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {

/// Character 1 of the game's content in a bare home scene: the dress camera, and the manager whose render root is at
/// the origin, at the home scene's scale, for which her close-ups are framed. The save is what the test pushes.
class HumanTest : public UiTest {
protected:
    HumanTest() { BuildStage(); }

    /// The model shows, as every task of the last chapter is done.
    void BuildStage() {
        ShowModel();
        Build(R"(<Node name="Stage">
                   <Node name="DressCamera"><Camera background="#f0dcb8"/><CameraGroup dressCamera="@."/></Node>
                   <Node name="Mgr"><HumanRenderMgr renderRoot="@Root"/><Node name="Root" scale="0.72"/></Node>
                 </Node>)");
    }

    /// Replaces a table for the next `Reboot`; fields that a row leaves out are 0 or empty.
    void WriteTable(std::string_view table, std::string_view rowsJson) {
        WriteAsset(TablePath(table), FillRows(table, rowsJson));
    }
    /// A new run with the tables written, and the stage built again.
    void RebootStage(Vec2 screenShape = Phone) {
        Reboot(screenShape);
        BuildStage();
    }

    template <class Reply>
    static void Push(RouteType route, const std::string& text) {
        NetworkManager::Instance().FireEventLocal(route, FromText<Reply>(text));
    }
    /// The character's saved state; the model shows when both states say so, and the character's says so unless the
    /// test names it.
    static void SaveHuman(const std::string& info) {
        const std::string state =
            info.find("HumanModelState") != std::string::npos ? "" : "HumanModelState: SceneModelState_Show ";
        Push<S2C_HumanInfo>(CMD_HumanInfo, "Info { " + state + info + " }");
    }
    static void ShowModel() {
        SaveHuman("");
        Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, fmt::format("TaskInfo {{ CurChapterId: {} BeautyModelState: "
                                                               "SceneModelState_Show }}",
                                                               LastChapterId()));
    }
    /// The last chapter on the road from chapter 1 that shows this character; later chapters may dress another.
    static int LastChapterId(int humanId = 1) {
        const auto& chapters = TableMgr::Table().TbDressTaskChapter();
        int id = 1, last = 0;
        for (std::size_t step = 0; step < chapters.DataList().size(); ++step) {
            const DRDressTaskChapter* chapter = chapters.GetOrDefault(id);
            if (!chapter)
                break;
            if (humanId == 0 || chapter->ModelId == humanId)
                last = id;
            id = chapter->NextChapterId;
        }
        return last;
    }
    /// The chapter that chapter 1 leads to in the end.
    static int FinalChapterId() { return LastChapterId(0); }

    static HumanRenderMgr& Mgr() { return *HumanRenderMgr::Instance(); }
    static HumanRender& Render() { return *Mgr().HumanRender(); }
    static SkeletonAnimation& Skeleton() { return *Render().skeletonAnimation; }

    /// The sprite that a slot shows, as "atlas/name"; empty for none.
    static std::string SlotSprite(std::string_view slot) {
        Platform::Skeleton& skeleton = Skeleton().GetSkeleton();
        const Attachment* attachment = skeleton.AttachmentOf(skeleton.Data().FindSlot(slot));
        return attachment && attachment->sprite ? attachment->sprite->name : "";
    }
    static std::string Playing(int track) {
        const TrackEntry* entry = Skeleton().State().GetCurrent(track);
        return entry ? entry->animation->name : "";
    }
    static std::vector<int> Worn() {
        std::vector<int> ids;
        Render().Accessories().ForEach([&](EHumanAccessoryType, int id) { ids.push_back(id); });
        return ids;
    }
};

} // namespace Testing
