/*
 * Builds a whole conversation up front as hidden items and then reveals them one by one on a
 * timer. StartRun clones an item per line of _talkData and hands it its data, from which a message
 * item fills in its portrait, name and bubble; DoTimer later activates the item, plays its voice,
 * scrolls to it and starts the wait for the next. OnContinue and OnSkip cut that wait short, and
 * the end goes through TalkOver. The items and the index of the next one live in _run, and entry i
 * of talkItems belongs to entry i of _talkData.
 */
#include "GameLogic/Plot/TalkPortral/PlotTalkPortral.h"

#include "GameBase/MainThreadDispatcher.h"
#include "GameLogic/Dressing/Human/HumanClipper.h"
#include "GameLogic/Framework/Widgets/ScrollViewNavigation.h"
#include "GameLogic/Plot/Common/TalkWidgets.h"
#include "GameLogic/Proxy/ProxyManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using namespace TalkWidgets;

namespace {

// Callers test for an empty key first, since one would come out as the bare prefix; "intro"
// becomes "plot/intro".
std::string PlotKey(const std::string& key) {
    return "plot/" + key;
}

} // namespace

void TalkDataItem::Describe(Fields& fields) {
    fields("IsLeft", IsLeft)("Type", Type)("Icon", Icon)("SpineAsset", SpineAsset)("SpineAnimation", SpineAnimation);
    fields("NameId", NameId)("ContentId", ContentId)("Audio", Audio)("WaitTime", WaitTime)("Remark", Remark);
}

// Items

void TalkPortraltemBase::Describe(Fields& fields) {
    fields("Icon_Image", _iconImage)("Icon_Spine", _iconSpine)("Icon_Human", _iconHuman);
    fields("EnterAnimationClipName", _enterAnimationClipName);
}

void TalkPortraltemBase::Refresh() {
    SetActive(_iconImage, false);
    SetActive(_iconSpine, false);
    if (_iconHuman)
        ShowSavedLook(*_iconHuman, _data && !_data->SpineAsset && !_data->Icon);
    if (!_data)
        return;
    // The animated portrait wins over the picture, but an item without a spine widget falls back
    // to the picture when the message has both.
    if (_iconSpine && _data->SpineAsset) {
        SetActive(_iconSpine, true);
        _iconSpine->SetData(_data->SpineAsset);
        _iconSpine->Initialize();
        _iconSpine->SetAnimation(0, _data->SpineAnimation, false);
    } else if (_iconImage && _data->Icon) {
        _iconImage->SetTexture(_data->Icon);
        SetActive(_iconImage, true);
    }
}

void TalkPortraltemBase::PlayEnterAnim() {
    const Ref<Animator> animator = GetComponent<Animator>();
    if (animator && !_enterAnimationClipName.empty() && animator->HasState(_enterAnimationClipName))
        animator->Play(_enterAnimationClipName);
}

void TalkPortraltemBase::PlayStopAnim() {
    if (_data && _iconSpine && _data->SpineAsset && _iconSpine->GetNode().ActiveSelf())
        _iconSpine->SetAnimation(0, _data->SpineAnimation, false);
}

void TalkPortralMessageItem::Describe(Fields& fields) {
    TalkPortraltemBase::Describe(fields);
    fields("TxtName", _txtName)("TalkBack", _talkBack)("ThinkBack", _thinkBack);
}

void TalkPortralMessageItem::Refresh() {
    TalkPortraltemBase::Refresh();
    SetActive(_txtName, _data.has_value());
    SetActive(_talkBack, false);
    SetActive(_thinkBack, false);
    if (!_data)
        return;
    const Ref<Image> bubble = _data->Type == TalkType::Think ? _thinkBack : _talkBack;
    SetActive(bubble, _data->Type == TalkType::Think || _data->Type == TalkType::Talk);
    // StartRun refreshes an item while its node is still inactive, so the search has to take in
    // inactive nodes.
    _content = bubble ? bubble->GetComponentInChildren<Text>(Inactive::Include) : nullptr;
    if (_txtName && !_data->NameId.empty())
        _txtName->SetText(Translate(PlotKey(_data->NameId)));
    if (_content && !_data->ContentId.empty())
        _content->SetText(Translate(PlotKey(_data->ContentId)));
}

REGISTER_COMPONENT(TalkPortraltemBase);
REGISTER_COMPONENT(TalkPortralMessageItem);
REGISTER_COMPONENT(TalkPortralImageItem);
REGISTER_COMPONENT(TalkPortralSoundItem);

// The scene

void PlotTalkPortral::Describe(Fields& fields) {
    PlotSceneBase::Describe(fields);
    fields("TalkData", _talkData)("ShowContinueButton", _showContinueButton)("FirstWaitTime", _firstWaitTime);
    fields("PrefabContent", _prefabContent)("LeftPrefab", _leftPrefab)("RightPrefab", _rightPrefab);
    fields("ImagePrefab", _imagePrefab)("SoundPrefab", _soundPrefab)("EmptyPrefab", _emptyPrefab);
    fields("BtnContinue", _btnContinue)("BtnSkip", _btnSkip)("BtnExit", _btnExit)("TalkContent", _talkContent);
    fields("AudioSource", _audioSource);
}

// The smaller of the two sizes keeps an index valid in both lists, which DoTimer reads side by
// side. Once the close has emptied talkItems the count is 0.
int PlotTalkPortral::ItemCount() const {
    return static_cast<int>(std::min(_run->talkItems.size(), _talkData.size()));
}

void PlotTalkPortral::OnOpen() {
    Init();
    const auto bind = [this](const Ref<Button>& button, void (PlotTalkPortral::*handler)()) {
        if (!button)
            return;
        SetActive(button, false);
        // On a second opening the handler of the first would still be connected, and one tap would
        // then step twice.
        button->onClick.DisconnectAll();
        button->onClick.Connect(this, handler);
    };
    bind(_btnContinue, &PlotTalkPortral::OnContinue);
    bind(_btnSkip, &PlotTalkPortral::OnSkip);
    bind(_btnExit, &PlotTalkPortral::OnPlotSceneFinished);
    SetActive(_prefabContent, false);
    // Comes after the binding, which hides the buttons, because StartRun may show two of them
    // again.
    StartRun();
    ApplySoundSwitches();
}

void PlotTalkPortral::StartRun() {
    if (_talkContent) {
        for (const Ref<Node>& child : _talkContent->Children())
            child->DestroyImmediate();
    }
    for (const TalkDataItem& line : _talkData) {
        // The type decides before the side, so a picture or a voice takes its own prefab whether
        // IsLeft is set or not.
        const Ref<Node> prefab = line.Type == TalkType::Image       ? _imagePrefab
                                 : line.Type == TalkType::AudioOnly ? _soundPrefab
                                 : line.IsLeft                      ? _leftPrefab
                                                                    : _rightPrefab;
        const Ref<Node> node = prefab && _talkContent ? prefab->Clone(_talkContent) : nullptr;
        const Ref<TalkPortraltemBase> item = node ? node->GetComponent<TalkPortraltemBase>() : nullptr;
        if (node)
            node->SetActive(false);
        if (item)
            item->SetDataProvider(line);
        // Pushed even when null, for a prefab that is not set or lacks the component, so that
        // indexes keep matching _talkData. Such a line still gets its voice and its wait in
        // DoTimer.
        _run->talkItems.push_back(item);
    }
    if (_emptyPrefab && _talkContent)
        _emptyPrefab->Clone(_talkContent)->SetActive(true);
    _next = Timer::After(this, _firstWaitTime, [this] { DoTimer(); });
    if (_showContinueButton) {
        SetActive(_btnContinue, true);
        SetActive(_btnSkip, true);
    }
}

void PlotTalkPortral::ShowItem(int index) {
    const Ref<TalkPortraltemBase>& item = _run->talkItems[index];
    if (!item)
        return;
    item->GetNode().SetActive(true);
    item->PlayEnterAnim();
}

void PlotTalkPortral::DoTimer() {
    if (_run->currentIndex >= ItemCount()) {
        EndTimer();
        return TalkOver();
    }
    const int index = _run->currentIndex;
    if (index > 0 && _run->talkItems[index - 1])
        _run->talkItems[index - 1]->PlayStopAnim();
    ShowItem(index);
    PlayVoice(_audioSource, _talkData[index].Audio);
    if (const Ref<TalkPortraltemBase> item = _run->talkItems[index]) {
        const Ref<PlotTalkPortral> self = this;
        // The scroll runs later from the queue, by which time the scene or the item may be gone;
        // hence the test of both references.
        MainThreadDispatcher::Enqueue(
            [self, item] {
                if (self && item)
                    self->ScrollTo(item->GetNode());
            },
            1, Owner(this));
    }
    _next = Timer::After(this, _talkData[index].WaitTime, [this] { DoTimer(); });
    ++_run->currentIndex;
}

void PlotTalkPortral::OnContinue() {
    // Cancelled first because DoTimer shows the next message at once and starts a wait of its own;
    // a tap during the last wait ends the talk.
    EndTimer();
    DoTimer();
}

void PlotTalkPortral::OnSkip() {
    EndTimer();
    if (ItemCount() == 0)
        return;
    for (int i = 0; i < ItemCount(); ++i) {
        if (!_run->talkItems[i])
            continue;
        _run->talkItems[i]->GetNode().SetActive(true);
        _run->talkItems[i]->PlayStopAnim();
    }
    _run->currentIndex = ItemCount();
    if (const Ref<TalkPortraltemBase> last = _run->talkItems[ItemCount() - 1])
        ScrollTo(last->GetNode());
    TalkOver();
}

void PlotTalkPortral::TalkOver() {
    // Without the buttons the scene finishes by itself; with them it stays open until the exit
    // button, which OnOpen has bound to OnPlotSceneFinished, is tapped.
    if (!_showContinueButton)
        return OnPlotSceneFinished();
    SetActive(_btnExit, true);
    SetActive(_btnContinue, false);
    SetActive(_btnSkip, false);
}

void PlotTalkPortral::ScrollTo(const Node& item) {
    if (const Ref<ScrollViewNavigation> navigation = GetComponentInChildren<ScrollViewNavigation>())
        navigation->Navigate(item, ScrollSeconds, true, true);
}

void PlotTalkPortral::ApplySoundSwitches() {
    const Ref<SettingProxy> settings = ProxyManager::SettingProxy();
    if (!settings)
        return;
    // Found even when inactive, so music switched off at one opening can come back at the next.
    if (const Ref<Node> bgm = GetNode().FindDescendant("BGM", Inactive::Include))
        bgm->SetActive(settings->GetMusicBoolData());
    // The node goes off only when both switches are off; sound off with UI sound on still keeps it
    // active.
    if (_audioSource)
        _audioSource->GetNode().SetActive(settings->GetSoundBoolData() || settings->GetUISoundBoolData());
}

void PlotTalkPortral::OnClose() {
    PlotSceneBase::OnClose();
    EndTimer();
}

REGISTER_COMPONENT(PlotTalkPortral);

} // namespace GameLogic
