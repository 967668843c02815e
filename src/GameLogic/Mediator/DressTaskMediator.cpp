#include "GameLogic/Mediator/DressTaskMediator.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Dressing/DressUp/UIDressBase.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/GameTask/HomeModels.h"
#include "GameLogic/Dressing/Human/HumanRender.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGlobalConfig.h"
#include "GameProto/GenConfig/TbScene.h"
#include "GameProto/Network/NetworkManager.h"

#include <array>

namespace GameLogic {
namespace {

bool IsBlank(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c); });
}

bool DressScreenPlays() {
    return std::ranges::any_of(std::array{EUIFormType::UIHumanDress, EUIFormType::UIHouseDress}, [](EUIFormType form) {
        const Ref<UIDressBase> screen = UIExtension::GetUIForm<UIDressBase>(form);
        return screen && screen->IsOpen() && screen->IsPlaying();
    });
}

/// Holds the chain of home's dialogs while it lives, also when its routine is dropped.
struct HoldChainForTasks {
    HoldChainForTasks() { UIMainAutoOpenMgr::Instance().HoldForTasks(true); }
    ~HoldChainForTasks() {
        if (const Ref<UIMainAutoOpenMgr> chain = UIMainAutoOpenMgr::IfMade())
            chain->HoldForTasks(false);
    }
    HoldChainForTasks(const HoldChainForTasks&) = delete;
    HoldChainForTasks& operator=(const HoldChainForTasks&) = delete;
};

} // namespace

void DressTaskMediator::AddEvents() {
    BaseMediator::AddEvents();
    NetworkManager::AddEvent(CMD_DressTaskFinish, this, &DressTaskMediator::OnDressTaskFinishHandler);
    NetworkManager::AddEvent(CMD_DressChapterFinish, this, &DressTaskMediator::OnDressChapterFinishHandler);
    // The screen has put the piece on already, and goes on as if it were saved; "Not Saved" has told the player.
    NetworkManager::AddEvent(CMD_AddHumanAcc, this, [this](const S2C_AddHumanAcc& reply) {
        if (reply.errcode() == Server_Error)
            Coroutine::Start(
                this, ShowSavedPiece([reply] { HomeModels::ShowSavedAccessory(reply.humanid(), reply.accid()); }));
    });
    NetworkManager::AddEvent(CMD_AddHouseAcc, this, [this](const S2C_AddHouseAcc& reply) {
        if (reply.errcode() == Server_Error)
            Coroutine::Start(
                this, ShowSavedPiece([reply] { HomeModels::ShowSavedFurniture(reply.houseid(), reply.accid()); }));
    });
    GameEvent::AddEventListener(Events::PlotPlayFinish, this, &DressTaskMediator::OnPlotPlayFinishHandler);
}

void DressTaskMediator::RemoveEvents() {
    // The routes, the plot event and a change of idle that is still playing all end with the mediator's renewal.
    BaseMediator::RemoveEvents();
}

void DressTaskMediator::OnDressTaskFinishHandler(const S2C_DressTaskFinish& msg) {
    UiMgr::CloseLoading();
    if (msg.errcode() != 0) {
        // Nothing was spent and the task is still open: the panel comes back rather than leave home hidden, and the
        // house and the character show what is saved, not the piece or the repair that the task would have brought.
        HomeModels::ShowAsSaved();
        if (GTaskMgr::IsNeedAutoTaskPanel())
            UIExtension::OpenUIForm(EUIFormType::UITaskPanel);
        return;
    }
    if (const DRDressTask* task = TableMgr::Table().TbDressTask().GetOrDefault(msg.taskid()))
        VemtRecord::Record_beauty_task_done(msg.selectaccid(), task->ChapterId, task->Id);
    Coroutine::Start(this, DressTaskFinish(msg.taskid()));
}

Task<> DressTaskMediator::DressTaskFinish(int taskId) {
    const DRDressTask* task = TableMgr::Table().TbDressTask().GetOrDefault(taskId);
    if (task && !IsBlank(task->HunanIdleName)) {
        // Home looks free while the character changes, but the tasks open after that, over whatever the chain would
        // have opened meanwhile: the level that the task brought would lie under their markers and bands.
        const HoldChainForTasks held;
        co_await PlayIdleChange();
    }
    if (GTaskMgr::IsNeedAutoTaskPanel())
        UIExtension::OpenUIForm(EUIFormType::UITaskPanel);
    GameEvent::Send(Events::UpdateChapterState);
    GTaskMgr::StartChapterReveal();
}

Task<> DressTaskMediator::PlayIdleChange() {
    const Ref<HumanRenderMgr> manager = HumanRenderMgr::Instance();
    const Ref<HumanRender> render = manager ? manager->HumanRender() : Ref<HumanRender>();
    if (!render)
        co_return;
    const std::string change = render->IdleAnimName() + std::string(HumanRender::ChangeSuffix);
    // A character without that clip has nothing to play: it takes no time.
    const float seconds = render->GetAnimationDuration(change);
    render->PlayChangeAnimation(render->IdleAnimName(), {});
    if (seconds > 0)
        co_await Delay(seconds);
    if (render) {
        render->CheckIdleAnimName(true);
        render->TryPlayIdleAnimation();
    }
}

Task<> DressTaskMediator::ShowSavedPiece(std::function<void()> show) {
    // Changed under a piece that is still being put on, the model would not call the screen back at its end.
    co_await WaitUntil([] { return !DressScreenPlays(); });
    show();
}

void DressTaskMediator::OnDressChapterFinishHandler(const S2C_DressChapterFinish& msg) {
    if (msg.errcode() == 0) {
        GameEvent::Send(Events::UIMainFuncRefreshBottomSmallEntry);
        if (const DRDressTaskChapter* chapter = TableMgr::Table().TbDressTaskChapter().GetOrDefault(msg.chapterid()))
            GTaskMgr::OpenUIStory(*chapter);
    }
    UiMgr::CloseLoading();
}

void DressTaskMediator::OnPlotPlayFinishHandler(int plotId) {
    const DRGlobalConfig* opening = TableConfigHelper::GetGlobalConfigItem("plot_before_game");
    if (!opening || std::to_string(plotId) != opening->Value)
        return;
    if (const DRScene* home = TableConfigHelper::GetSceneByType(ESceneType::DressUpScene))
        SoundHelper::PlayMusic(home->BackgroundMusicId);
    VemtRecord::Record_startplot_finish();
}

void DressTaskMediator::CheckChapterState() {
    if (GTaskMgr::IsNeedPlayChapterEndPlot())
        GTaskMgr::PlayChapterEndPlot([] {
            if (GTaskMgr::IsCanGetChapterReward())
                GTaskMgr::GetCurChapterReward();
        });
}

} // namespace GameLogic
