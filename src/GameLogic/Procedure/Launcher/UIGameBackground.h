#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

/// The loading screen, from the first frame until home is up. Its bar runs at its own pace and waits at four fifths
/// for the player's data. The start-up procedures drive it.
class UIGameBackground final : public Component {
public:
    static Ref<UIGameBackground> Instance();

    void ShowBg(bool isShowLoadingText);
    void HideBg();
    void ResetData();
    void ResetUI();
    void ShowLoadingText();
    /// While a step that failed asks what to do, the screen does not claim to be loading.
    void HideLoadingText();
    void ShowFeedBack();
    void HideFeedBack();

    /// `sliderRunFinish` runs once, when the bar is full.
    void BeginShowSlider(std::function<void()> sliderRunFinish);
    void ReStartSlider();
    void PauseSlider() { _isUpdateSlider = false; }
    void ResumeSlider() { _isUpdateSlider = _isUpdateSliderTipText = true; }
    /// Also drops the stored actions.
    void HideSlider();
    void SetDataReady(bool isDataReady) { _isDataReady = isDataReady; }

    void ShowPlay(std::function<void()> onClickPlayAction);

    /// "YSZC" is the privacy policy and "EULA" the terms of use.
    static void OpenLegalLink(const std::string& link);

    void Describe(Fields& fields) override;

private:
    void OnAwake() override;
    void Update() override;
    void UpdateSlider();
    void ShowFill(float fill);
    void SetSliderVisible(bool visible);
    void RandomSliderTipText();
    void OnClickPlayBtn();
    void OnClickFeedBackBtn();

    Ref<Node> _rootCanvasObj;
    Ref<Node> _feedBackObj;
    Ref<Node> _playRootObj;
    Ref<Node> _linkText;
    Ref<Node> _slider;
    Ref<Image> _sliderFill;
    Ref<Text> _loadingText;
    Ref<Text> _loadingPercentText;
    Ref<Text> _sliderTipText;

    bool _isUpdateSlider = false;
    bool _isUpdateSliderTipText = false;
    bool _isDataReady = false;
    float _fill = 0;
    float _timePassed = 0;
    float _tipTotalTime = 0;
    std::function<void()> _sliderRunFinished;
    std::function<void()> _onClickPlayAction;
};

} // namespace GameLogic
