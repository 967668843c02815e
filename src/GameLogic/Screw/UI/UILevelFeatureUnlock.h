#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace GameConfig {
struct DRLevelAdvance;
}

namespace GameLogic {

/// Announces, once, what the level ahead unlocks, and flies it to where it belongs. In a level that is a tool, whose
/// lesson follows.
class UILevelFeatureUnlock : public BaseDialog {
public:
    struct Data {
        /// The `Level` of a `TbLevelAdvance` row.
        int level = 0;
    };

    /// Unlocks and announces the feature that is due in the present scene; false when none is.
    static bool ShowUnlock();
    static void RequestUnlockFeature(int level);

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    /// 0 when the feature grants no goods.
    int GoodsId() const;
    void ShowContent(bool isShow);
    void OnClickBtn();
    Task<> CloseFunc();

    Ref<Text> _titleTxt;
    Ref<Text> _nameTxt;
    Ref<Text> _descTxt;
    Ref<Image> _iconImg;
    Ref<Node> _closeBtn;
    Ref<Node> _claimBtn;
    Ref<Image> _maskImg;
    Ref<Node> _contentNode;

    const DRLevelAdvance* _dRLevelAdvance = nullptr;
};

} // namespace GameLogic
