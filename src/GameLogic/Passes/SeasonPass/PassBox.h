#pragma once

// The endless levels' box at the end of the season pass's list.

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// What the endless box's taps ask of the screen.
class IPassBottomListener {
public:
    virtual ~IPassBottomListener() = default;
    virtual void OnLoopClaim() = 0;
    /// `position` is the box's, in the world.
    virtual void OnLoopInfo(Vec2 position) = 0;
};

/// The endless levels' box at the end of the list: how many rewards wait, and the button that claims them all.
class PassBox : public Component {
public:
    IPassBottomListener* Listener = nullptr;

    void RefreshView();
    void OnClaimClicked();
    void OnInfoClicked();

    /// Fields: NumRoot, TxtNum, BtnClaim, BoxRoot, BoxLight, boxTitleRect.
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<Node> _numRoot;
    Ref<Text> _txtNum;
    Ref<Node> _btnClaim;
    Ref<Node> _boxRoot;
    Ref<Image> _boxLight;
    Ref<Node> _boxTitleRect;
};

} // namespace GameLogic
