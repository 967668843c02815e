#pragma once

#include "GameLogic/Home/UIMain.h"
#include "GameProto/GenConfig/Tables.h"
#include "Platform/Scene/Templates.h"

#include <array>

namespace GameLogic {

class GameFuncEntryBase;
struct UIHighLightArgs;
struct UIMainFuncPlayAnimArgs;

/// The two columns of the main screen, with an entry for each function that the player may see. A column is rebuilt
/// only when its set of functions changes. Its entries stand in order on the places that the template marks for it
/// (the children of its slots node), which keep clear of the villager and the room's centrepiece on every screen.
class UIMainFunc : public UIMainChildrenBase {
public:
    /// The scene path of a function's entry; empty for one that has no place in a column.
    static std::string EntryPath(EGameFuncType function);

    void RefreshAllEntryShow();

    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void Describe(Fields& fields) override;

protected:
    void OnApplicationPause(bool paused) override;
    virtual void OnUiHighLightHandler(const UIHighLightArgs& args);

private:
    static constexpr float IntervalSeconds = 2;

    struct Column {
        EGameFuncPos position;
        Ref<Node> content{};
        Ref<Node> slots{};
        std::vector<Ref<GameFuncEntryBase>> entries{};
    };

    void BindEvents();
    void RefreshColumn(Column& column);
    void CreateEntry(Column& column, const DRGameFunc& row);
    /// Puts each entry on its place; any beyond the marked places go on from the last at the step between the last two.
    static void PlaceEntries(const Column& column);
    static void DisposeEntryList(Column& column);
    void ForEachEntry(void (GameFuncEntryBase::*action)());
    /// Has the columns refreshed when the first timed offer begins or ends.
    void CheckDelayShowGift();
    void OnUIMainFuncPlayAnim(const UIMainFuncPlayAnimArgs& args);

    Ref<CanvasGroup> _canvasGroup;
    TemplateRef _simpleTemplate;
    TemplateRef _timerTemplate;
    std::array<Column, 2> _columns{{{EGameFuncPos::Left}, {EGameFuncPos::Right}}};

    Timer _offerTimer;
    float _totalDelta = 0;
};

} // namespace GameLogic
