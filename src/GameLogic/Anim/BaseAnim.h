#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"
#include "Platform/Ui/EventSystem.h"

#include <functional>

namespace GameLogic {

/// Where a fly begins: an element of the UI, or a point in screen pixels.
class FlySource {
public:
    FlySource(Vec2 screenPosition) : _screenPosition(screenPosition) {}
    /// Throws for an empty one.
    FlySource(Ref<Node> element);
    FlySource(Node& element) : FlySource(Ref<Node>(element)) {}

    /// Empty for a point.
    Ref<Node> Element() const { return _element; }
    Vec2 ScreenPosition() const { return _screenPosition; }

private:
    Ref<Node> _element;
    Vec2 _screenPosition;
};

/// What every fly request says besides where it goes.
struct Flight {
    /// How long the target's button stays locked, and the time of a fly that a tween carries. A skeletal effect takes
    /// as long as its animation.
    float duration = 1;
    /// 0 keeps the effect's own.
    float scale = 0;
    /// From the target to the source.
    bool reverse = false;
    /// Runs once, when the effect removes itself. It may outlive the caller: capture a `Ref`, never `this`.
    std::function<void()> callback;
};

enum class GeneralFlyAnimType { PiggyBank, OrderStar, LevelChestStar };

/// The template of a fly effect; calling it makes one on the parent's origin.
struct FlyEffect {
    std::string_view name;

    Ref<Node> operator()(Ref<Node> parent) const;
};

/// The contract of a fly driver, and what all drivers share. Each operation tells whether it took the request; the
/// callback of one that was not taken never runs.
class BaseAnim : public Component {
public:
    /// Asks the manager to choose this driver.
    bool IsActive = false;

    virtual bool PlayCoinFly(const FlySource& from, Flight flight) { return false; }
    virtual bool PlayLiveFly(const FlySource& from, Flight flight, bool isColorful) { return false; }
    virtual bool PlayDiamondFly(const FlySource& from, Flight flight, Ref<Node> diaObj) { return false; }
    virtual bool PlayExpFly(const FlySource& from, Flight flight) { return false; }
    virtual bool PlayGoodsFly(const FlySource& from, Flight flight, int goodsId) { return false; }
    virtual bool PlayRewardFly(const FlySource& from, Flight flight) { return false; }
    virtual bool PlayActivityItemFly(const FlySource& from, Flight flight, int goodsId) { return false; }
    virtual bool PlayFriendShipItemFly(const FlySource& from, Ref<Node> tar, Flight flight, int goodsId) {
        return false;
    }
    virtual bool PlayUnLockFuncFly(const FlySource& from, Ref<Node> tar, Flight flight) { return false; }
    virtual bool PlayUnLockLevelFeatureFly(const FlySource& from, Flight flight, int level) { return false; }
    virtual bool PlaySeasonPassPointFly(const FlySource& from, Flight flight) { return false; }
    virtual bool PlayStarryOrderSmileFaceFly(const FlySource& from, Flight flight) { return false; }
    virtual bool PlaySlotFly(const FlySource& from, Flight flight) { return false; }
    virtual bool PlaySlotFly2(const FlySource& from, Flight flight) { return false; }
    virtual bool PlayGeneralFly(GeneralFlyAnimType type, Ref<Node> to, Vec2 startPos, Flight flight) { return false; }

    // No driver of this game plays these four.
    virtual bool PlayBagFly(const FlySource& from, Flight flight, int goodsId) { return false; }
    virtual bool PlayBagFlyUI(const FlySource& from, Flight flight, int goodsId) { return false; }
    virtual bool PlayHeartFly(const FlySource& from, Flight flight) { return false; }
    virtual bool PlayMagicDropFly(const FlySource& from, Flight flight) { return false; }

    // Effects.

    static constexpr FlyEffect GetCoinFlyPrefab{"effect_spine_coinfly"};
    static constexpr FlyEffect GetSlotFlyPrefab{"effect_spine_slotfly"};
    static constexpr FlyEffect GetBagFlyPrefab{"effect_spine_bagfly"};
    static constexpr FlyEffect GetFriendShipPrefab{"effect_spine_friendship"};
    static constexpr FlyEffect GetDiamondFlyPrefab{"effect_spine_diamondfly"};
    static constexpr FlyEffect GetExpFlyPrefab{"effect_spine_expfly"};
    static constexpr FlyEffect GetFuncFlyPrefab{"effect_spine_funcfly"};
    static constexpr FlyEffect GetGoodsFlyPrefab{"effect_spine_goodsfly"};
    static constexpr FlyEffect GetSeasonPassPointFlyPrefab{"effect_spine_seasonpass_point_fly"};
    static constexpr FlyEffect GetStarryOrderFaceFlyPrefab{"effect_spine_starryorder_face_fly"};
    static constexpr FlyEffect GetPetFlyObj{"effect_prefab_pet_fly"};
    static constexpr FlyEffect GetHeartFlyObj{"effect_spine_heartfly"};
    static constexpr FlyEffect GetMagicDrop{"effect_spine_magicdrop"};
    static constexpr FlyEffect GetStarFlyePrefab{"effect_spine_starfly"};
    static constexpr FlyEffect GetLiveFlyPrefab(bool isColorful) {
        return {isColorful ? "effect_spine_livefly2" : "effect_spine_livefly"};
    }

    /// Empty when there is no such template.
    static Ref<Node> LoadPrefab(std::string_view path, Ref<Node> parent);

    // Targets, as paths among the active nodes. The screens that hold them must keep these names.

    static std::string_view GetCoinIcon() { return "UIMainTopBar/Coin/Image_CoinBg/Image_Coin"; }
    static std::string_view GetDiamondIcon() { return "UIMainTopBar/Diamond/Image_DiamondBg/Image_Diamond"; }
    static std::string_view GetExpIcon() { return "UIMainTopBar/Level/UIMainTopBarLevel"; }
    static std::string_view GetPlayButton() { return "BottomArea/Buttons/Play/Button_Play"; }
    static std::string_view GetBagIcon() { return "UIMapButtons/Panel/UIMapButtonBag/FlyTarget"; }
    static std::string_view GetSeasonPassPoint() { return "UIPass(Clone)/Panel/Adaptive/Middle/UIPassProgress/Key"; }
    static std::string_view GetStarryOrderEntry() {
        return "UIMapMain(Clone)/Panel/UIMergeTaskBoard/Panel/UIStarryOrderEntry";
    }
    static std::string_view GetSlotIcon() { return "Panel/Root/UIControl/SlotRoot"; }
    static std::string_view GetSlotIcon2() { return "UIMainBottom/Panel/BottomTabArea/Items/Slot"; }
    /// In a level, the settings button until the win panel shows.
    static std::string_view GetLiveIcon();
    /// Whether the level's win panel is open: the screen framework registers it (`Data/Wiring.h`).
    static void SetWinPanelShown(std::function<bool()> shown);
    /// The play button; in a level, the button of that tool.
    static std::string_view GetPlayIcon(int goodsId);
    /// Empty for goods whose activity has no entry in this scene.
    static std::string_view GetActivityIcon(int goodsId);

    /// In a level, slides the overlay that receives these goods in or out.
    static void PlayActivityIconShowAnim(int goodsId, bool isShow);

protected:
    /// Empty for an empty path, too.
    static Ref<Node> FindTarget(std::string_view path);

    /// Makes the effect. When it does not load, says so and runs the callback, so that nobody waits for ever.
    static Ref<Node> CreateEffect(FlyEffect effect, Ref<Node> target, const Flight& flight);

    /// Gives the descendants of `trans` the layer.
    static void SyncLayer(Ref<Node> trans, int layer);

    /// Keeps the button at or above the node from taking taps while something lands on it.
    static void DisableAndLazyActiveButton(const Node& go, float dur);
};

/// The lock on the button of its node.
class AnimCallback : public Component, public Platform::IPointerClickHandler {
public:
    /// Half a second longer than asked; the latest call counts.
    void DisableAndActiveAfter(float seconds);
    void Disable() { SetButtonEnabled(false); }
    void Enable() { SetButtonEnabled(true); }
    /// A tap on the button while it is off nods it: it was seen, and the button will take taps again.
    void OnPointerClick(const Platform::PointerEvent& event) override;

private:
    void SetButtonEnabled(bool enabled);

    Timer _unlock;
};

} // namespace GameLogic
