#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace GameConfig {
struct DRLevelAdvance;
}

namespace pb {
class S2C_ScrewLevelFeature;
}

namespace GameLogic {

/// Announces, once, what the level ahead unlocks, and flies it to where it belongs. In a level that is a tool, whose
/// lesson follows. The unlock is a claim: the dialog waits for it to be paid, and closes when it could not be saved.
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
    void OnUnlockReply(const pb::S2C_ScrewLevelFeature& reply);
    /// Once the goods are in the bag and the dialog has been up for a moment.
    void SetUpLesson();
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

    struct Shown {
        /// Never null once the opening has shown something.
        const DRLevelAdvance* dRLevelAdvance = nullptr;
        /// Whether the unlock's goods are in the bag.
        bool isPaid = false;
        bool isLessonDue = false;
    };
    PerOpening<Shown> _shown{this};
};

} // namespace GameLogic
