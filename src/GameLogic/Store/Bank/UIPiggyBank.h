#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameProto/Network/Messages.h"

#include <vector>

namespace GameConfig {
struct DRStoreSku;
} // namespace GameConfig

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

class UIGrayGroup;

/// The piggy bank: the diamonds that won levels have saved, its two stages, whether it can still be taken in this
/// period and the time until it ends. It can be taken once it holds the first stage's diamonds; for money.
class UIPiggyBank : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;

private:
    void RefreshView();
    void OnTimeDownTick();
    void ClickCloseBtnEvent();
    void ClickBuyBtnEvent();
    void ClickInfoBtnEvent();
    void OnStoreBuyHandler(const S2C_StoreBuy& reply);
    /// The diamonds of a stage's offer; none when the store lacks it.
    static std::optional<int> StageDiamonds(const DRStoreSku& sku);

    Ref<Text> _timeTxt;
    Ref<Text> _curDiamondNum;
    Ref<Text> _stage1DiamondNum;
    Ref<Text> _stage2DiamondNum;
    Ref<Text> _avaiableTxt;
    Ref<Text> _priceTxt;
    Ref<Image> _progressBar;
    Ref<Button> _buyBtn;
    Ref<Button> _closeBtn;
    Ref<Button> _infoBtn;
    Ref<UIGrayGroup> _grayGroup;
    Ref<Node> _progressRect;
    Ref<Node> _stage1Rect;
    Ref<Node> _contentRect;

    /// Sorted by their store slots: the first is stage 1.
    std::vector<const DRStoreSku*> _piggySkuList;

    struct Shown {
        bool hasBank = false;
        const DRStoreSku* curStoreSku = nullptr;
        bool canBuy = false;
        bool isAutoOpen = false;
    };
    PerOpening<Shown> _shown{this};
    Timer _timeDownTimer;
};

} // namespace GameLogic
