#pragma once

#include "GameBase/Namespaces.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Scene/Component.h"

#include <any>

namespace Platform {
class Image;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameConfig {
struct DRGameFunc;
}

namespace GameLogic {

struct UIHighLightArgs;

class IGameFuncEntryEffectHandler {
public:
    /// Empty without an icon.
    virtual Ref<Node> GetIconRect() const = 0;

protected:
    ~IGameFuncEntryEffectHandler() = default;
};

/// An effect template over an entry's icon or in its place, whose skeleton plays again at intervals.
class GameFuncEntryEffect : public Component {
public:
    bool IsInit() const { return _isInit; }
    /// `interval` is in seconds; below 1 the effect plays once.
    void SetDataProvider(Ref<IGameFuncEntryEffectHandler> handler, std::string name, GameFuncEffectType type,
                         int interval);
    void RefreshView();
    void Dispose();

private:
    void CreateEffect();
    void PlaySkeletonAnimation();

    Ref<IGameFuncEntryEffectHandler> _handler;
    std::string _effectName;
    GameFuncEffectType _effectType = GameFuncEffectType::Default;
    int _effectInterval = 0;
    Ref<Node> _effectInsObj;
    Ref<SkeletonAnimation> _effectSke;
    Timer _effectLoopTimer;
    bool _isInit = false;
};

/// The button of one game function in a column of the main screen. It is grey while the function can be shown but not
/// yet entered, and collapsed until its unlock popup has been seen.
class GameFuncEntryBase : public Component, public IGameFuncEntryEffectHandler {
public:
    using ClickAction = std::function<void(const DRGameFunc&)>;

    virtual void SetDataProvider(const DRGameFunc& data) { _data = &data; }
    virtual void SetOnClickCallBack(ClickAction action) { _onClickAction = std::move(action); }
    virtual void RefreshView();
    virtual void RefreshName();
    virtual void UpdateRedPoint();
    virtual bool CompareFuncType(EGameFuncType type) const;
    /// True collapses it.
    virtual void HideOrShowEntryForAnim(bool isHideOrShow);
    virtual void Dispose();

    /// Starts and stops passing the highlight events to `OnUiHighLightHandler`.
    virtual void AddEvent();
    virtual void RemoveEvent();

    bool ShowGray() const { return _showGray; }
    Ref<Node> GetIconRect() const override;
    void Describe(Fields& fields) override;

protected:
    virtual void OnClickBtn();
    virtual void OnUiHighLightHandler(const UIHighLightArgs& args) {}
    virtual std::string GetIconPath() const;
    virtual std::any GetOpenFunctionUserData() const { return {}; }

    /// Null before `SetDataProvider` and after `Dispose`.
    const DRGameFunc* Data() const { return _data; }

private:
    void CheckGray();

    Ref<Node> _redPointObj;
    Ref<GameFuncEntryEffect> _effectMgr;
    Ref<Image> _iconImage;
    Ref<Text> _nameText;
    Ref<Node> _renderRoot;

    const DRGameFunc* _data = nullptr;
    ClickAction _onClickAction;
    bool _isAddEvent = false;
    bool _showGray = false;
};

class GameFuncEntrySimple : public GameFuncEntryBase {};
class GameFuncEntrySmall : public GameFuncEntryBase {};

/// An entry that can be locked for a while.
class GameFuncEntryDlg : public GameFuncEntryBase {
public:
    void SetDataProvider(const DRGameFunc& data) override;
    void SetTemporaryLock(bool locked);
    void Describe(Fields& fields) override;

protected:
    void OnClickBtn() override;

private:
    Ref<Node> _temporaryLockObj;
    bool _isTemporaryLock = false;
};

/// An entry that counts down in place of its name.
class GameFuncEntryTimer : public GameFuncEntryBase {
public:
    void RefreshView() override;
    void Dispose() override;
    void Describe(Fields& fields) override;

protected:
    virtual void BeginTimeDown();
    virtual void StopTimeDown() { _timer.Cancel(); }
    virtual void OnTimerDown();

private:
    Ref<Text> _timeText;
    Timer _timer;
};

enum class MixPointType { Red, Green, Count, Archieve };
ENUM_NAMES(MixPointType, Red, Green, Count, Archieve);

/// A badge that shows exactly one of four markers.
class GameEntryMixPoint : public Component {
public:
    MixPointType PointType() const { return _pointType; }
    void SetPointType(MixPointType pointType);
    void SetCount(int cnt);
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override { SetPointType(_pointType); }

private:
    Ref<Node> _redPoint;
    Ref<Node> _greenPoint;
    Ref<Node> _greenCount;
    Ref<Node> _archieve;
    Ref<Text> _txtCount;
    MixPointType _pointType = MixPointType::Red;
};

} // namespace GameLogic
