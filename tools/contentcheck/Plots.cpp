/*
 * Holds the story plots up against the tables and templates they rest on. CheckPlots looks at each
 * plot's scenes as a set, then hands the rows of TbPlotScene to CheckScene, which opens the
 * scene's template and passes a talk or phone component on its root to CheckTalk or CheckPhone. A
 * Place names the row at fault, and Require returns after a fault, so the checks guard their own
 * pointers.
 */
#include "Checks.h"

#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Plot/Core/PlotExtension.h"
#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "GameLogic/Plot/Phone/StoryMessageUI.h"
#include "GameLogic/Plot/TalkV5/PlotTalkV5.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbDressTaskChapter.h"
#include "GameProto/GenConfig/TbGlobalConfig.h"
#include "GameProto/GenConfig/TbHumanModel.h"
#include "GameProto/GenConfig/TbPlot.h"
#include "GameProto/GenConfig/TbPlotScene.h"
#include "GameProto/GenConfig/TbSound.h"
#include "Platform/Scene/Templates.h"

namespace ContentCheck {
namespace {

using TableMgr::Table;

void CheckTalk(const Place& place, const PlotTalkV5& talk) {
    for (const PlotTalkV5DataItem& line : talk.TalkData()) {
        // Lines with a modelId of 0 or below are passed over, so they need no character row.
        if (line.modelId <= 0)
            continue;
        const DRHumanModel* model = Table().TbHumanModel().GetOrDefault(line.modelId);
        place.Require(model, "a line shows the character {}, which has no TbHumanModel row", line.modelId);
        // Require has reported the missing row but does not leave the loop; without this, the next
        // check would read through null.
        if (!model)
            continue;
        place.Require(!model->UIPrefab.empty() && Templates::Exists(model->UIPrefab),
                      "a line shows the character {}, whose UIPrefab '{}' is no template", line.modelId,
                      model->UIPrefab);
    }
}

bool IsScore(int soundId) {
    const DRSound* sound = Table().TbSound().GetOrDefault(soundId);
    return sound && sound->SoundGroup == "Music" && sound->Loop;
}

void CheckPhone(const Place& place, const StoryMessageUI& phone) {
    const StoryMessagePtr& conversation = phone.Conversation();
    if (!conversation)
        return place.Require(false, "the phone chat names no conversation");
    place.Require(!conversation->talkList.empty(), "the phone chat has no messages");
    // Both ends are allowed: with 3 messages, 0 to 3 pass, while -1 and 4 fail.
    place.Require(conversation->defaultShownMsgNum >= 0 &&
                      conversation->defaultShownMsgNum <= std::ssize(conversation->talkList),
                  "the phone chat shows {} messages at its start, but holds {}", conversation->defaultShownMsgNum,
                  conversation->talkList.size());
    place.RequireText(Trim(conversation->receiveMsgBtnTextLocalizationId));
    place.RequireText(Trim(conversation->buttonTextLocalizationId));
    // The highlighted talk lies outside talkList, so it is gathered with the others to have its
    // name and content checked too.
    std::vector<const StoryMessageTalk*> talks{&conversation->highlightTalk};
    for (const StoryMessageTalk& talk : conversation->talkList)
        talks.push_back(&talk);
    for (const StoryMessageTalk* talk : talks) {
        place.RequireText(Trim(talk->nameLocalizationId));
        place.RequireText(Trim(talk->contentLocalizationId));
    }
}

void CheckScene(const DRPlotScene& row) {
    const Place place{fmt::format("TbPlotScene, row {}", row.Id)};
    place.Require(Table().TbPlot().GetOrDefault(row.PlotId), "its plot {} has no TbPlot row", row.PlotId);
    // Below 1, a scene goes back to the music that played before the plot.
    place.Require(row.MusicID < 1 || IsScore(row.MusicID), "its music {} is no looping score of TbSound", row.MusicID);
    if (!Templates::Exists(row.Res))
        return place.Require(false, "its scene '{}' is no template", row.Res);
    place.Try([&] {
        Templates::Check(row.Res, [&](const Node& root) {
            const Ref<PlotSceneBase> scene = root.GetComponent<PlotSceneBase>();
            // A missing plot scene is reported, yet the talk and the phone are still looked at,
            // since each is found by itself.
            place.Require(static_cast<bool>(scene), "the root of '{}' holds no plot scene", row.Res);
            if (const Ref<PlotTalkV5> talk = root.GetComponent<PlotTalkV5>())
                CheckTalk(place, *talk);
            if (const Ref<StoryMessageUI> phone = root.GetComponent<StoryMessageUI>())
                CheckPhone(place, *phone);
        });
    });
}

} // namespace

void CheckPlots() {
    for (const DRPlot& plot : Table().TbPlot().DataList()) {
        const Place place{fmt::format("TbPlot, row {}", plot.Id)};
        const std::vector<const DRPlotScene*> scenes = PlotExtension::GetPlotScenes(plot);
        place.Require(!scenes.empty(), "the plot has no scenes");
        // An empty plot passes here, since it has just been reported and front() needs an element.
        place.Require(scenes.empty() || scenes.front()->MusicID >= 1, "its first scene plays no score");
    }
    // Goes over the whole scene table rather than the plots' lists, so a row whose plot does not
    // exist is met too.
    for (const DRPlotScene& row : Table().TbPlotScene().DataList())
        CheckScene(row);

    const Place opening{"TbGlobalConfig, plot_before_game"};
    const DRGlobalConfig* before = TableConfigHelper::GetGlobalConfigItem("plot_before_game");
    const std::vector<DRDressTaskChapter>& chapters = Table().TbDressTaskChapter().DataList();
    const int start = chapters.empty() ? 0 : chapters.front().StartPlotId;
    if (start <= 0 && !before)
        return;
    // The values are compared as text: for a start of 12, "12" passes and "012" does not. A
    // missing row fails once the first chapter's start plot is above 0.
    opening.Require(before && before->Value == std::to_string(start),
                    "the compulsory guide waits for plot '{}', but the first chapter starts with plot {}",
                    before ? before->Value : "", start);
}

} // namespace ContentCheck
