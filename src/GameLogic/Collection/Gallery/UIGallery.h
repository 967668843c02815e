#pragma once

// The gallery: the finished pictures of the levels, a page at a time, and the reward that a completed page pays once.

#include "GameLogic/Framework/Forms/FormPart.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/RecyclableScrollRect.h"

#include <map>

namespace GameConfig {
struct DRScrewLevel;
}

namespace Platform {
class Button;
class Image;
class RawImage;
class Texture;
class ScrollRect;
class Text;
} // namespace Platform

namespace GameLogic {

class PassActiveBubble;

/// The pages' level rows in table order, and what the player has of them.
namespace GalleryPages {

/// Every `TbScrewLevel` row that belongs to a page (`PageIndex` of 1 or more), in table order.
std::vector<const DRScrewLevel*> LevelsInPages();
/// How many different pages those rows name.
int PageCount(const std::vector<const DRScrewLevel*>& levels);
/// The rows of one page, in order.
std::vector<const DRScrewLevel*> LevelsOf(const std::vector<const DRScrewLevel*>& levels, int page);
/// The page's row of the cached gallery state, or null.
const GalleryRow* RowOf(const S2C_GalleryUpdate* info, int page);

struct RewardState {
    /// Every level of the page is won; true for a page without levels.
    bool complete = false;
    bool claimed = false;
};
RewardState GetPageRewardState(const std::vector<const DRScrewLevel*>& levels, const S2C_GalleryUpdate* info, int page,
                               int levelMax);
/// Whether a page opens: once every level of the page before it is won, so that the first page always does.
bool IsPageOpen(const std::vector<const DRScrewLevel*>& levels, int page, int levelMax);

} // namespace GalleryPages

/// One page tab. It binds its button once, when it is made: the tab list hands it out again and again.
class GalleryLayerItem : public Component {
public:
    int PageIndex() const { return _pageIndex; }
    void SetDataProvider(int index, int selectIndex, bool haveReward);
    /// A page that does not open yet shows its padlock on the tab.
    void SetLocked(bool locked);
    /// Asks the gallery to show this tab's page.
    void ClickBtnEvent();

    /// Fields: btn, reddotObj, defaultBg, selectBg, txt (on the selected look), txt2 (on the other), lockObj.
    void Describe(Fields& fields) override;

private:
    void OnAwake() override;

    Ref<Button> _btn;
    Ref<Node> _reddotObj;
    Ref<Node> _defaultBg;
    Ref<Node> _selectBg;
    Ref<Text> _txt;
    Ref<Text> _txt2;
    Ref<Node> _lockObj;
    int _pageIndex = 0;
};

/// A list of the gallery, a part of the form: a recyclable list whose cells it makes from one template and pools. It
/// counts as built (`IsInit`) from its fill until the form's close, or until it is disabled.
class GalleryListLayout : public FormPart, public IRecyclableCellSource {
public:
    bool IsInit() const { return _built->isInit; }

    Ref<Node> GetObject(int index) override;
    void ReturnObject(Ref<Node> cell) override;

protected:
    /// Fields: `listField` (the recyclable list), itemObj (the cell's template).
    void DescribeList(Fields& fields, std::string_view listField);
    /// Hands every cell back and shows `count` items from the first, in cells of the pool.
    void Rebuild(int count);
    /// From now until the form's close.
    void MarkBuilt() { _built->isInit = true; }
    void ForgetBuilt() { _built->isInit = false; }
    /// A cell that has gone out of sight, before the pool keeps it.
    virtual void OnCellReturned(Node& cell) {}

    Ref<RecyclableScrollRect> _scrollRect;

private:
    void OnDisable() override { ForgetBuilt(); }

    TemplateRef _itemObj;
    struct Built {
        bool isInit = false;
    };
    PerOpening<Built> _built{this, Forgotten::AtClose};
};

/// The page tabs, in a horizontal list.
class GalleryLayerLayout : public GalleryListLayout {
public:
    /// Its own opening is the form's refresh, below.
    using FormPart::OnOpen;
    void OnOpen(int pageIndex, int count, int levelMax, const S2C_GalleryUpdate* info,
                std::vector<const DRScrewLevel*> levelList);
    /// Within one opening only the shown tabs are bound again; after a close, the list is built anew.
    void InitScrollRect();
    GalleryPages::RewardState GetPageRewardState(int pageIndex, int levelMax) const;

    void ProvideData(Ref<Node> transform, int idx) override;

    /// Fields: layerScrollRect, itemObj (the tab's template).
    void Describe(Fields& fields) override;

private:
    /// What the form's last refresh gave it.
    struct Shown {
        std::vector<const DRScrewLevel*> levelList;
        int layerCount = 0;
        int pageIndex = 0;
        int levelMax = 0;
        /// A copy of the cached state as it was at the refresh, or none.
        std::optional<S2C_GalleryUpdate> info;
    };
    PerOpening<Shown> _shown{this};
};

/// One picture of a page: the finished embroidery once its level is won, a lock before. Like the tab, it binds its
/// button once.
class GalleryPaintItem : public Component {
public:
    /// A won level's snapshot shows at once: `shown` if given, else what a thread ahead has read, waited for if it is
    /// still being read, or read here if nobody asked for it ahead.
    void SetDataProvider(const DRScrewLevel& config, int levelMax, std::optional<std::string> dataStr,
                         std::shared_ptr<const Texture> shown = nullptr);
    /// The snapshot that it shows, if any.
    std::shared_ptr<const Texture> Snapshot() const;
    /// Opens the picture large, or says that it is locked.
    void ClickBtnEvent();
    /// Lets go of the picture's texture.
    void Dispose();

    bool IsUnlock() const { return _isUnlock; }
    const DRScrewLevel* Level() const { return _level; }

    /// Fields: btn, lockIcon, iconImg (the snapshot), unlockIcon.
    void Describe(Fields& fields) override;

private:
    void OnAwake() override;

    Ref<Button> _btn;
    Ref<Node> _lockIcon;
    Ref<RawImage> _iconImg;
    Ref<Node> _unlockIcon;
    void ShowSnapshot(std::shared_ptr<const Texture> snapshot);

    const DRScrewLevel* _level = nullptr;
    bool _isUnlock = false;
    std::optional<std::string> _dataStr;
};

/// The pictures of the page on display, in a vertical list.
class GalleryPaintLayout : public GalleryListLayout {
public:
    using FormPart::OnOpen;
    void OnOpen(std::vector<const DRScrewLevel*> list, int levelMax, const GalleryRow* rowInfo);
    void InitScrollRect();
    /// Hands every cell back and lets go of their pictures, so that a closed gallery holds no texture.
    void Dispose();
    /// Disposes, but when the game quits.
    void OnClose(bool isShutdown, const UserData& userData) override;

    void ProvideData(Ref<Node> transform, int idx) override;

    /// Fields: paintScrollRect, itemObj (the picture's template).
    void Describe(Fields& fields) override;

private:
    /// A picture out of sight need not stay in memory.
    void OnCellReturned(Node& cell) override;

    /// What the form's last refresh gave it.
    struct Shown {
        std::vector<const DRScrewLevel*> levelList;
        int levelMax = 0;
        std::optional<GalleryRow> rowInfo;
    };
    PerOpening<Shown> _shown{this};
    /// While the list is built anew: what its cells showed before, by level, which they show again at once.
    std::map<int, std::shared_ptr<const Texture>> _shownBefore;
};

/// Form 180, opened from the gallery's entry at home.
class UIGallery : public UGuiForm {
public:
    /// Tells the framework what to prepare ahead of an opening: the reading of the pictures of the page that it opens
    /// on. Once a run, from the list of registrations (`Data/Wiring.h`).
    static void RegisterAhead();

    void InitData();
    void Refresh();
    void RefreshScrollRect();
    void RefreshView();
    GalleryPages::RewardState GetPageRewardState(int pageIndex, int levelMax) const;
    /// The reward button: claims a complete page, says that a claimed one is claimed, or previews the reward.
    void OnGetReward();
    void OnClickCloseBtn();
    /// A tab asks for its page; it opens once the page before it is complete.
    void UIFreshGalleryEvent(int index);

    int PageIndex() const { return _shown->pageIndex; }

    /// Fields: closeBtn, rewardBtn, progressTxt, progressBar (filled), claimEffect, layerLayout, paintLayout,
    /// activeBubble, Scroll.
    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void OnGetRewardHandler(const S2C_ClaimGalleryReward& msg);

    Ref<Button> _closeBtn;
    Ref<Button> _rewardBtn;
    Ref<Text> _progressTxt;
    Ref<Image> _progressBar;
    Ref<Node> _claimEffect;
    Ref<GalleryLayerLayout> _layerLayout;
    Ref<GalleryPaintLayout> _paintLayout;
    Ref<PassActiveBubble> _activeBubble;
    Ref<ScrollRect> _scroll;

    std::vector<const DRScrewLevel*> _levelList;
    int _layerCount = 0;
    struct Shown {
        int pageIndex = 1;
        int levelMax = 0;
        bool canClaim = false;
        bool isClaimed = false;
    };
    PerOpening<Shown> _shown{this};
};

} // namespace GameLogic
