/*
 * Plays a list of lines by one speaker, one after another, and ends the scene when the list runs
 * out. OnOpen starts the chain with DoTimer, which shows the line at currentIndex, arranges its
 * own next call through ContinueAfter and then raises the index. The pending step sits in _next,
 * so EndTimer breaks the chain, as it does at the end and on closing.
 */
#include "GameLogic/Plot/SingleTalk/SingleTalkPlot.h"

#include "GameLogic/Framework/Common/UIToast.h"
#include "GameLogic/Plot/Common/TalkWidgets.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using namespace TalkWidgets;

void SingleTalkDataItem::Describe(Fields& fields) {
    fields("Icon", Icon)("ContentId", ContentId)("Audio", Audio)("WaitTime", WaitTime)("Remark", Remark);
    fields("CheckMacro", CheckMacro);
}

void SingleTalkPlot::Describe(Fields& fields) {
    PlotSceneBase::Describe(fields);
    fields("TalkData", _talkData)("LeftNameId", _leftNameId)("EndToastId", _endToastId)("LeftHead", _leftHead);
    fields("LeftNameText", _leftNameText)("WordsText", _wordsText)("TapToContinue", _tapToContinue);
    fields("AudioSource", _audioSource);
    fields.Method("TalkOver", this, &SingleTalkPlot::TalkOver);
    fields.Method("ContinueHandler", this, &SingleTalkPlot::ContinueHandler);
    fields.Method("SkipHandler", this, &SingleTalkPlot::SkipHandler);
}

void SingleTalkPlot::OnOpen() {
    Init();
    if (!_talkData.empty() && _leftHead)
        _leftHead->SetTexture(_talkData.front().Icon);
    DoTimer();
}

void SingleTalkPlot::DoTimer() {
    if (_talk->currentIndex >= static_cast<int>(_talkData.size())) {
        EndTimer();
        return OnPlotSceneFinished();
    }
    // A copy, because ShowLine calls the listener and OnClose empties _talkData; a reference into
    // the list would dangle if the listener closed the scene.
    const SingleTalkDataItem line = _talkData[_talk->currentIndex];
    ShowLine(line, _talk->currentIndex);
    ContinueAfter(this, line.WaitTime, _tapToContinue, _next, [this] { DoTimer(); });
    // Raised only after ShowLine, so the listener gets the index of the line on screen. With two
    // lines, the calls see 0, 1 and 2, and the third one ends the scene.
    ++_talk->currentIndex;
}

void SingleTalkPlot::ShowLine(const SingleTalkDataItem& line, int index) {
    PlayVoice(_audioSource, line.Audio);
    if (_leftHead)
        _leftHead->SetTexture(line.Icon);
    if (!_leftNameId.empty() && _leftNameText)
        _leftNameText->SetText(Translate(_leftNameId));
    if (_wordsText)
        _wordsText->SetText(Translate(line.ContentId));
    if (_onTalkChangedListener)
        _onTalkChangedListener(index, line.ContentId);
}

void SingleTalkPlot::OnPlotSceneFinished() {
    PlotSceneBase::OnPlotSceneFinished();
    if (!_endToastId.empty())
        UIToast::Show(Translate(_endToastId), 1);
}

void SingleTalkPlot::OnClose() {
    PlotSceneBase::OnClose();
    EndTimer();
    _talkData.clear();
}

REGISTER_COMPONENT(SingleTalkPlot);

} // namespace GameLogic
