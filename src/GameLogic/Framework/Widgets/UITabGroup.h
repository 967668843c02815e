#pragma once

#include "GameBase/Namespaces.h"
#include "GameLogic/Framework/Forms/FormPart.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Button;
class Image;
} // namespace Platform

namespace GameLogic {

/// How a tab is to look. What is left empty stays as it is.
struct TabLook {
    SpritePtr sprite;
    std::optional<Color> textColor;
    std::optional<Color> outlineColor;
    std::optional<Vec2> scale;
};

/// One tab of a `UITabGroup`, such as `Kit/PageTab`. Its page is the `UITabContent` of the same name.
class UITab : public Component {
public:
    const std::string& TabName() const { return _tabName; }
    void SetTabName(std::string name) { _tabName = std::move(name); }
    Ref<Button> TabButton() const { return _tabButton; }

    bool IsSelected() const { return _isSelected; }
    virtual void SetSelected(bool selected, const TabLook& look);

    /// Shows the lock while the player is below `level`. The tab still takes taps: refusing is up to the listener.
    void SetLevel(int level);

    /// Fields: tabName, tabButton, tabImage (the button's own unless set), maskImage (the lock).
    void Describe(Fields& fields) override;

private:
    std::string _tabName;
    Ref<Button> _tabButton;
    Ref<Image> _tabImage;
    Ref<Image> _maskImage;
    bool _isSelected = false;
};

/// A tab that also moves up to two of its parts while it is selected.
class UITabSetObjPos : public UITab {
public:
    void SetSelected(bool selected, const TabLook& look) override;

    /// Fields: moveRectTrans, normalPos, selectPos, the same three ending in 2, and those of `UITab`.
    void Describe(Fields& fields) override;

private:
    struct Part {
        Ref<Node> node;
        Vec2 normalPos{0};
        Vec2 selectPos{0};
    };

    std::array<Part, 2> _parts;
};

/// A page of a `UITabGroup`. Every `OnEnter` is matched by an `OnExit`, at the latest when the group is disposed of.
class UITabContent : public Component {
public:
    const std::string& TabName() const { return _tabName; }
    bool UITabContentIsVisible() const { return _isVisible; }

    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void Dispose() {}
    /// For the screen to tell a page that it was covered or uncovered; the group does not call it.
    virtual void OnTabContentVisibleChanged(bool isVisible) {}

    /// Fields: tabName.
    void Describe(Fields& fields) override;

private:
    friend class UITabGroup;

    void SetVisible(bool visible);

    std::string _tabName;
    bool _isVisible = false;
};

class ITabListener {
public:
    /// False keeps the present tab.
    virtual bool TabValidate(const std::string& tabName) { return true; }
    virtual void OnTabChanged(const std::string& tabName, bool success) = 0;

protected:
    ~ITabListener() = default;
};

/// A tab bar and its pages, all of them under its node. No tab is chosen, and no page shows, until `ActiveTab` or a
/// tap. A part of the form that holds it, it is disposed as the form closes.
class UITabGroup : public FormPart {
public:
    /// Collects the tabs and pages, unless it has some, and binds the buttons. `levels` unlock the tabs, in their
    /// order.
    void Init(const std::vector<int>& levels = {});
    /// Forgets the tabs and pages, so that `Init` collects them anew.
    void Clean();
    /// Leaves the present page and disposes of all; the close of the form that holds it does.
    virtual void Dispose();
    void OnClose(bool isShutdown, const UserData& userData) override { Dispose(); }

    void ActiveTab(std::string tabName, bool playSelectSound = false);
    /// An index out of range is ignored, here and below.
    void ActiveTab(int index, bool playSelectSound = false);
    /// Changes only how the tabs look.
    void ActiveTabWithOutNotify(int index);

    /// Empty while no tab is chosen.
    const std::string& CurrentTabName() const { return _currentTabName; }
    void SetCurrentTabName(std::string name) { _currentTabName = std::move(name); }
    void ResetCurrentTabName() { _currentTabName.clear(); }

    const std::vector<Ref<UITab>>& Tabs() const { return _tabs; }
    const std::vector<Ref<UITabContent>>& Contents() const { return _contents; }

    void SetTabListener(Ref<ITabListener> listener) { _tabListener = listener; }
    /// Runs when the present tab is tapped again.
    void SetReSelectAction(Owner owner, std::function<void(const std::string&)> action);

    /// Fields: initOnAwake, selectedSprite, idleSprite, updateTextColor, selectedTextColor, idleTextColor,
    /// updateTextOutlineColor, selectedTextutlineColor, idleTextutlineColor, updateSize, size (the chosen tab's scale).
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    void Restyle(const std::string& chosen);
    TabLook LookOf(bool selected) const;

    bool _initOnAwake = true;
    SpritePtr _selectedSprite;
    SpritePtr _idleSprite;
    bool _updateTextColor = false;
    Color _selectedTextColor;
    Color _idleTextColor;
    bool _updateTextOutlineColor = false;
    Color _selectedOutlineColor;
    Color _idleOutlineColor;
    bool _updateSize = true;
    Vec2 _size{1};

    std::vector<Ref<UITab>> _tabs;
    std::vector<Ref<UITabContent>> _contents;
    Ref<ITabListener> _tabListener;
    Signal<const std::string&> _reSelected;
    std::string _currentTabName;
};

} // namespace GameLogic
