/*
 * Keeps a bar of tabs and their pages in step, matching them by name. A tap or a call leads to
 * ActiveTab, which asks the listener, restyles the tabs, switches the pages and reports the
 * outcome. The group decides each look in LookOf, and the tab applies it. Init has to collect the
 * tabs and pages before any of this has an effect on them.
 */
#include "GameLogic/Framework/Widgets/UITabGroup.h"

#include "GameLogic/Sound/SoundHelper.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void UITab::SetSelected(bool selected, const TabLook& look) {
    _isSelected = selected;
    Node& button = _tabButton->GetNode();
    if (look.sprite)
        (_tabImage ? _tabImage : button.GetComponent<Image>())->SetSprite(look.sprite);
    if (look.scale)
        button.SetLocalScale(*look.scale);

    // Only the first label takes the text colour. The outline colour goes to the first label that
    // has an outline, which may be a different one.
    const auto labels = button.GetComponentsInChildren<Text>();
    if (look.textColor && !labels.empty())
        labels.front()->SetColor(*look.textColor);
    const auto outlined = std::ranges::find_if(labels, [](const Ref<Text>& text) { return !!text->OutlineColor(); });
    if (look.outlineColor && outlined != labels.end())
        (*outlined)->SetOutlineColor(*look.outlineColor);
}

void UITab::SetLevel(int level) {
    if (_maskImage)
        _maskImage->GetNode().SetActive(!GameData::IsLevelReached(level));
}

void UITab::Describe(Fields& fields) {
    fields("tabName", _tabName)("tabButton", _tabButton)("tabImage", _tabImage)("maskImage", _maskImage);
}

void UITabSetObjPos::SetSelected(bool selected, const TabLook& look) {
    UITab::SetSelected(selected, look);
    for (const Part& part : _parts) {
        if (part.node)
            part.node->SetLocalPosition(selected ? part.selectPos : part.normalPos);
    }
}

void UITabSetObjPos::Describe(Fields& fields) {
    UITab::Describe(fields);
    fields("moveRectTrans", _parts[0].node)("normalPos", _parts[0].normalPos)("selectPos", _parts[0].selectPos);
    fields("moveRectTrans2", _parts[1].node)("normalPos2", _parts[1].normalPos)("selectPos2", _parts[1].selectPos);
}

void UITabContent::Describe(Fields& fields) {
    fields("tabName", _tabName);
}

void UITabContent::SetVisible(bool visible) {
    // Acting only on a change is what pairs each OnExit with an earlier OnEnter.
    if (std::exchange(_isVisible, visible) == visible)
        return;
    if (visible)
        OnEnter();
    else
        OnExit();
}

// Can be called again: lists that are already filled are kept, and only the buttons are bound
// anew. `levels` therefore count only in the call that collects the tabs; tabs beyond the end of
// `levels` keep their lock as it is.
void UITabGroup::Init(const std::vector<int>& levels) {
    if (_tabs.empty()) {
        _tabs = GetComponentsInChildren<UITab>(Inactive::Include);
        for (std::size_t i = 0; i < std::min(_tabs.size(), levels.size()); ++i)
            _tabs[i]->SetLevel(levels[i]);
    }
    if (_contents.empty()) {
        _contents = GetComponentsInChildren<UITabContent>(Inactive::Include);
        for (const Ref<UITabContent>& page : _contents) {
            page->GetNode().SetActive(false);
            // Set directly, since SetVisible could run OnExit on a page that was never entered.
            page->_isVisible = false;
        }
    }
    for (const Ref<UITab>& tab : _tabs) {
        auto& onClick = tab->TabButton()->onClick;
        // Without this, a second Init would make one tap run ActiveTab twice.
        onClick.DisconnectAll();
        // The name is read at the tap, so a later SetTabName still counts.
        onClick.Connect(this, [this, tab] { ActiveTab(tab->TabName(), true); });
    }
}

void UITabGroup::Clean() {
    _tabs.clear();
    _contents.clear();
    ResetCurrentTabName();
}

void UITabGroup::Dispose() {
    ResetCurrentTabName();
    // Walks a copy, so that a page's OnExit or Dispose may change the group's list.
    for (const Ref<UITabContent>& page : std::vector(_contents)) {
        page->SetVisible(false);
        page->Dispose();
    }
    _reSelected.DisconnectAll();
}

// Takes the name by value, so it holds even if a page or listener renames the tab meanwhile.
// Choosing the present tab again changes nothing and only runs the reselect action, and that only
// with `playSelectSound`, which taps pass as true.
void UITabGroup::ActiveTab(std::string tabName, bool playSelectSound) {
    if (tabName == _currentTabName) {
        if (playSelectSound)
            _reSelected(tabName);
        return;
    }
    if (playSelectSound)
        SoundHelper::PlayIconClick();
    // The click has sounded by now, so a refused tab is heard too.
    const bool allowed = !_tabListener || _tabListener->TabValidate(tabName);
    if (allowed) {
        Restyle(tabName);
        // Pages switch in list order: going from the second page to the first, the first is
        // entered before the second is left. CurrentTabName still gives the old name during these
        // calls.
        for (const Ref<UITabContent>& page : std::vector(_contents)) {
            const bool chosen = page->TabName() == tabName;
            page->GetNode().SetActive(chosen);
            // After a reset of the name the chosen page may be the one that shows; it is then entered afresh.
            page->SetVisible(false);
            page->SetVisible(chosen);
        }
        _currentTabName = tabName;
    }
    if (_tabListener)
        _tabListener->OnTabChanged(tabName, allowed);
}

void UITabGroup::ActiveTab(int index, bool playSelectSound) {
    if (index >= 0 && index < std::ssize(_tabs))
        ActiveTab(_tabs[index]->TabName(), playSelectSound);
}

void UITabGroup::ActiveTabWithOutNotify(int index) {
    // The current name stays as it was, so a later ActiveTab for this tab still validates it and
    // opens its page.
    if (index >= 0 && index < std::ssize(_tabs))
        Restyle(_tabs[index]->TabName());
}

void UITabGroup::SetReSelectAction(Owner owner, std::function<void(const std::string&)> action) {
    // There is one action at a time; a new one replaces the last.
    _reSelected.DisconnectAll();
    _reSelected.Connect(owner, std::move(action));
}

void UITabGroup::Describe(Fields& fields) {
    fields("initOnAwake", _initOnAwake)("selectedSprite", _selectedSprite)("idleSprite", _idleSprite);
    fields("updateTextColor", _updateTextColor)("selectedTextColor", _selectedTextColor);
    fields("idleTextColor", _idleTextColor)("updateTextOutlineColor", _updateTextOutlineColor);
    fields("selectedTextutlineColor", _selectedOutlineColor)("idleTextutlineColor", _idleOutlineColor);
    fields("updateSize", _updateSize)("size", _size);
}

void UITabGroup::OnAwake() {
    if (_initOnAwake)
        Init();
}

void UITabGroup::Restyle(const std::string& chosen) {
    for (const Ref<UITab>& tab : _tabs) {
        const bool selected = tab->TabName() == chosen;
        tab->SetSelected(selected, LookOf(selected));
    }
}

TabLook UITabGroup::LookOf(bool selected) const {
    // The sprite is handed over in either state, and an empty one leaves the tab's image alone.
    // The other parts are filled in only when their switch is on, and an idle tab then returns to
    // a scale of 1.
    TabLook look{.sprite = selected ? _selectedSprite : _idleSprite};
    if (_updateTextColor)
        look.textColor = selected ? _selectedTextColor : _idleTextColor;
    if (_updateTextOutlineColor)
        look.outlineColor = selected ? _selectedOutlineColor : _idleOutlineColor;
    if (_updateSize)
        look.scale = selected ? _size : Vec2(1);
    return look;
}

REGISTER_COMPONENT(UITab);
REGISTER_COMPONENT(UITabSetObjPos);
REGISTER_COMPONENT(UITabContent);
REGISTER_COMPONENT(UITabGroup);

} // namespace GameLogic
