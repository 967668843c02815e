#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace Platform {
class Text;
class Toggle;
} // namespace Platform

namespace GameLogic {

struct UIMoreCoinData {
    // What is missing. The dialog does not show it.
    int NeedCoinCount = 0;
    int NeedGoodsId = 0;
    int NeedGoodsCnt = 0;
    std::function<void()> OnPlayAction;
};

/// Says that coins are won in the levels. It may open with a `UIMoreCoinData`.
class UIMoreCoin : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void OnClickPlayBtn();

    Ref<Node> _finger;
    PerOpening<UIMoreCoinData> _data{this};
};

struct UIDiamondUseConfirmData {
    std::string Title;
    std::string Content;
    std::string ConfirmText;
    std::function<void()> ConfirmAction;
    std::function<void()> CloseAction;
    /// The setting that remembers the check box.
    std::string Key;
};

/// Asks before diamonds are spent. Once its box is ticked it confirms by itself for the rest of the server's day.
class UIDiamondUseConfirm : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void OnConfirmBtnClick();
    void OnCloseBtnClick();
    void Answer(std::function<void()> action);

    Ref<Text> _title;
    Ref<Text> _content;
    Ref<Text> _confirmText;
    Ref<Toggle> _toggle;
    PerOpening<UIDiamondUseConfirmData> _data{this};
};

} // namespace GameLogic
