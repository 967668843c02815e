/*
 * Lends the screen to a picture level in the middle of the story and gives it back afterwards.
 * ShowPaintMini turns a plot scene and step either into an opening queued on the main thread or
 * into an idle animation reported at once. OnOpen hides home and the houses and starts the level,
 * whose finish closes the form; OnClose undoes that and, a moment later, sends the story its
 * closing animation. The data and the hidden home belong to one opening.
 */
#include "GameLogic/Screw/UI/UIScrewPaintMini.h"

#include "GameBase/MainThreadDispatcher.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Screw/ScrewLoader.h"
#include "GameLogic/Sound/SoundHelper.h"

namespace GameLogic {
namespace {

constexpr float FirstPictureDelay = 1.5f;
constexpr float EndActionDelay = 0.01f;
constexpr float DoorSoundDelay = 1;
constexpr int DoorLevel = 90003;

void OpenPicture(int level, const Events::PaintMiniEndAction& paintEndAction, float delay) {
    // Owns copies of the level and the action, because it runs after the caller's references may
    // have ended.
    auto open = [data = UIScrewPaintMini::Data{level, paintEndAction}] {
        UIExtension::OpenUIForm(EUIFormType::UIScrewPaintMini, data);
    };
    if (delay > 0)
        MainThreadDispatcher::EnqueueWaitSeconds(std::move(open), delay);
    else
        MainThreadDispatcher::Enqueue(std::move(open));
}

void Start(const std::function<void()>& paintStartAction) {
    if (paintStartAction)
        paintStartAction();
}

void Idle(const Events::PaintMiniEndAction& paintEndAction, const char* animation) {
    // An idle pose loops and does not move the story on, the reverse of the flags that OnClose
    // sends.
    if (paintEndAction)
        paintEndAction(animation, true, false);
}

} // namespace

void UIScrewPaintMini::ShowPaintMini(int plotSceneId, int step, const std::function<void()>& paintStartAction,
                                     const Events::PaintMiniEndAction& paintEndAction) {
    if (plotSceneId == 102) {
        switch (step) {
        case 0:
            // Runs at once, not with the picture: here it comes 1.5 seconds ahead of the opening.
            Start(paintStartAction);
            return OpenPicture(90001, paintEndAction, FirstPictureDelay);
        case 1:
            return Idle(paintEndAction, "idle_1");
        case 2:
            Start(paintStartAction);
            return OpenPicture(90002, paintEndAction, 0);
        case 3:
            return Idle(paintEndAction, "idle_2");
        default:
            return;
        }
    }
    if (plotSceneId == 104) {
        switch (step) {
        case 0:
            return Idle(paintEndAction, "idle");
        case 1:
            Start(paintStartAction);
            return OpenPicture(DoorLevel, paintEndAction, 0);
        default:
            return;
        }
    }
}

std::string_view UIScrewPaintMini::ClosingAnimation(int level) {
    switch (level) {
    case 90001:
        return "change_1";
    case 90002:
        return "change_2";
    case 90003:
        return "open";
    default:
        return "";
    }
}

void UIScrewPaintMini::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // Without data the form closes again and _data stays empty, which keeps OnClose from sending
    // an end action.
    const Data* data = DataAs<Data>(userData);
    if (!data)
        return Close(true);
    *_data = *data;
    // The picture is drawn by the scene, under every form: the home screen must not stand in front of it.
    if (const Ref<UGuiForm> home = UIExtension::GetUIForm(EUIFormType::UIMain); home && home->Visible()) {
        // Remembered only when this opening hid it, so a home screen that was hidden before stays
        // hidden after the close.
        home->SetVisible(false);
        *_hiddenHome = home;
    }
    if (const Ref<HouseRenderMgr> houses = HouseRenderMgr::Instance())
        houses->SetRenderVisible(false);
    if (const Ref<ScrewLoader> loader = ScrewLoader::Instance())
        loader->InitMini(data->level, [self = Ref<UIScrewPaintMini>(this)] {
            // The level may finish after the form has gone, hence the test.
            if (self)
                self->FinishCallback();
        });
    else
        Close(true);
}

void UIScrewPaintMini::OnClose(bool isShutdown, const UserData& userData) {
    BaseDialog::OnClose(isShutdown, userData);
    // Home may have become unavailable while the picture was open.
    if (const Ref<UGuiForm> home = *_hiddenHome; home && home->Available())
        home->SetVisible(true);
    if (const Ref<HouseRenderMgr> houses = HouseRenderMgr::Instance())
        houses->SetRenderVisible(true);
    if (const Ref<ScrewLoader> loader = ScrewLoader::Instance())
        loader->OnCleanMini();
    // Copied out, since the stored value is forgotten at close and the delayed call runs after
    // that.
    const std::optional<Data> data = *_data;
    if (!data || isShutdown)
        return;
    MainThreadDispatcher::EnqueueWaitSeconds(
        [data = *data] {
            // The view is turned into a string of its own for the action. The call captures the
            // data alone and not the form.
            if (data.paintEndAct)
                data.paintEndAct(std::string(ClosingAnimation(data.level)), false, true);
            // The delays add up: the door is heard about 1.01 seconds after the close.
            if (data.level == DoorLevel)
                MainThreadDispatcher::EnqueueWaitSeconds([] { SoundHelper::PlayPlotDoor(); }, DoorSoundDelay);
        },
        EndActionDelay);
}

REGISTER_COMPONENT(UIScrewPaintMini);

} // namespace GameLogic
