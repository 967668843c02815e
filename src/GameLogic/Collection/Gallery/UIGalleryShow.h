#pragma once

#include "GameLogic/Framework/Forms/UGuiForm.h"

namespace Platform {
class Button;
class RawImage;
class Text;
} // namespace Platform

namespace GameLogic {

/// Form 181: one finished picture, large, with the player's name and the day it was finished. Without its snapshot
/// file the picture is stitched afresh from the level's pattern.
class UIGalleryShow : public UGuiForm {
public:
    struct Data {
        int level = 0;
        /// As the server wrote it.
        std::string dataStr;
    };

    /// Blanks the grid.
    void ClearPaint();
    /// Stitches the level's finished picture onto the grid. A missing pattern leaves the grid as it is.
    bool PaintFunc();
    void OnClickCloseBtn();

    /// Fields: closeBtn, dotRoot (a `PaintGrid`), userName, completeData, layoutGroup, paintRaw.
    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    Ref<Button> _closeBtn;
    Ref<Node> _dotRoot;
    Ref<Text> _userName;
    Ref<Text> _completeData;
    Ref<Node> _layoutGroup;
    Ref<RawImage> _paintRaw;
    PerOpening<Data> _data{this};
};

} // namespace GameLogic
