#pragma once

#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Framework/Widgets/UITabGroup.h"
#include "GameLogic/Store/UIStoreData.h"
#include "Platform/Core/Task.h"

namespace Platform {
class Button;
class Text;
} // namespace Platform

namespace GameLogic {

class UIStoreContentBase;
struct UIShopSelectTabArgs;

/// A tab of the store, with its own look and a red point.
class UITabStore : public UITab {
public:
    void SetSelected(bool selected, const TabLook& look) override;
    Ref<Node> RedPoint() const { return _redPointObj; }
    void Dispose() {}

    /// Fields: redPointObj, selectSprite, unSelectSprite, nameText, nameSelColor, nameUnSelColor, outlineSelColor,
    /// outlineUnSelColor, and those of `UITab`.
    void Describe(Fields& fields) override;

private:
    Ref<Node> _redPointObj;
    SpritePtr _selectSprite, _unSelectSprite;
    Ref<Text> _nameText;
    Color _nameSelColor, _nameUnSelColor, _outlineSelColor, _outlineUnSelColor;
};

/// The store: the Bank, Item and Bundle pages under their tabs. Open it with a `UIStoreData`, or with nothing for the
/// Bank page. While it is open, the top bar's lives, coins and diamonds show above it.
class UIStore : public UGuiForm, public ITabListener {
public:
    /// Tells the framework what to prepare ahead of an opening: the pictures of the bank's page, which its tables name.
    /// Once a run, from the list of registrations (`Data/Wiring.h`).
    static void RegisterAhead();

    bool TabValidate(const std::string& tabName) override;
    void OnTabChanged(const std::string& tabName, bool success) override {}

    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    Task<> DelayedHighlight();
    void ScrollCurrentTabSection();
    void OnSelectTab(const UIShopSelectTabArgs& args);
    void OnTimeDown();
    void RefreshTabRedPoints();
    void ShowGameCoinBar();
    /// Puts the counters back, if this opening lifted them.
    void HideGameCoinBar();

    Ref<Button> _closeBtn;
    Ref<UITabGroup> _tabGroup;
    Timer _timeDownTimer;
    std::vector<Ref<UITabStore>> _tabItems;
    std::vector<Ref<UIStoreContentBase>> _contents;
    struct Shown {
        std::optional<UIStoreData> data;
    };
    PerOpening<Shown> _shown{this};
    struct Lifted {
        /// The top bar's counters show above the store.
        bool coinBar = false;
    };
    PerOpening<Lifted> _lifted{this, Forgotten::AtClose};
    /// Hears the reply to a buy that was under way when the store closed.
    Lifetime _buyAfterClose{this};
};

} // namespace GameLogic
