#pragma once

#include "GameLogic/Anim/BaseAnim.h"

namespace GameLogic {

class SkeletonController;

/// Plays flies as skeletal effects. An effect is a child of its target: it is put where the fly starts, and its path is
/// bent to end on the target. Its animation draws the rest.
class SkeletonAnimDriver : public BaseAnim {
public:
    bool PlayCoinFly(const FlySource& from, Flight flight) override;
    /// To any node, whose button is not locked.
    bool PlayCoinFly(const FlySource& from, Ref<Node> to, Flight flight);
    bool PlayLiveFly(const FlySource& from, Flight flight, bool isColorful) override;
    bool PlayDiamondFly(const FlySource& from, Flight flight, Ref<Node> diaObj) override;
    bool PlayExpFly(const FlySource& from, Flight flight) override;
    bool PlayGoodsFly(const FlySource& from, Flight flight, int goodsId) override;
    bool PlayRewardFly(const FlySource& from, Flight flight) override;
    bool PlayActivityItemFly(const FlySource& from, Flight flight, int goodsId) override;
    bool PlayFriendShipItemFly(const FlySource& from, Ref<Node> tar, Flight flight, int goodsId) override;
    bool PlayUnLockFuncFly(const FlySource& from, Ref<Node> tar, Flight flight) override;
    bool PlayUnLockLevelFeatureFly(const FlySource& from, Flight flight, int level) override;
    bool PlaySeasonPassPointFly(const FlySource& from, Flight flight) override;
    bool PlayStarryOrderSmileFaceFly(const FlySource& from, Flight flight) override;
    bool PlaySlotFly(const FlySource& from, Flight flight) override;
    /// The same, with the effect numbered among the coin flies.
    bool PlaySlotFly1(const FlySource& from, Flight flight);
    bool PlaySlotFly2(const FlySource& from, Flight flight) override;
    bool PlayGeneralFly(GeneralFlyAnimType type, Ref<Node> to, Vec2 startPos, Flight flight) override;

private:
    /// How one kind of path fly differs from the others.
    struct Route {
        Ref<Node> target;
        FlyEffect effect;
        bool locksButton = true;
        /// The target plays its default clip when it is hit.
        bool targetReacts = false;
        bool swingsBack = false;
        bool numbered = false;
        bool onTop = false;
        /// The icon that the effect carries: that of these goods, or of the feature that this level unlocks.
        int goodsId = 0;
        int featureLevel = 0;
    };

    bool PlayPath(const Route& route, const FlySource& from, Flight flight);
    static Ref<SkeletonController> AddSkeletonController(Node& effect, Flight flight);

    int _coinIndex = 0;
};

/// Plays the four counter flies as particle effects that a tween carries. It takes only requests that start at an
/// element.
class ParticleAnimDriver : public BaseAnim {
public:
    bool PlayCoinFly(const FlySource& from, Flight flight) override;
    bool PlayLiveFly(const FlySource& from, Flight flight, bool isColorful) override;
    bool PlayDiamondFly(const FlySource& from, Flight flight, Ref<Node> diaObj) override;
    bool PlayExpFly(const FlySource& from, Flight flight) override;

private:
    static bool Carry(FlyEffect asset, const FlySource& from, Ref<Node> target, Flight flight);
};

} // namespace GameLogic
