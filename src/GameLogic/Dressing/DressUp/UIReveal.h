#pragma once

// The two screens that show what a finished chapter has made: the character's change (form 414), and the house's
// with the character after it (form 412). Neither has a button; each ends by itself and hands back to the chapter.

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Dressing/DressUp/DressFormData.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"

namespace Platform {
class CanvasGroup;
class Image;
} // namespace Platform

namespace GameLogic {

class HouseRender;
class HumanRender;
class UISkeletonAnimation;

/// What both share: a cover that hides the character while its look changes, the sparkle after it, the hold of the
/// result and the end. The durations are the template's, in scaled seconds.
class UIRevealBase : public UGuiForm {
public:
    float defaultShowDuration = 0.5f; ///< the default look, before the cover
    float waitDuration = 0.3f;        ///< after the cover's "show"
    float currentShowDuration = 3;    ///< the result, before the form closes

    /// Closes the form, then runs the finish callback, once.
    void RevealEnd();

    /// Fields: bling, coverPoint (the node kept over the character), lookPoint (the tag kept over its head, with the
    /// children Before and After), defaultShowDuration, waitDuration, currentShowDuration.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void Update() override;

    /// The character of the home scene, or none.
    static Ref<HumanRender> Human();
    void SetFinish(std::function<void()> onFinish) { _shown->onFinish = std::move(onFinish); }

    /// From the default look to the current one under `cover`: "show", the current look, "end", then the sparkle and
    /// the sound. A character that has gone meanwhile ends it.
    Task<> CoverTheChange(Ref<UISkeletonAnimation> cover);

    /// The tag over the character's head: "Old look" for its first look, "New look" for its look now.
    void TagTheLook(bool current);

    Ref<Node> bling;
    Ref<Node> coverPoint;
    Ref<Node> lookPoint;

private:
    struct Shown {
        std::function<void()> onFinish;
    };
    PerOpening<Shown> _shown{this};
    CameraHelper::SceneFollower _follower;
    CameraHelper::SceneFollower _headFollower;
};

/// Form 414, for a chapter of the character alone: a fade to its default look, the cover, its look now.
class UIHumanReveal : public UIRevealBase {
public:
    float fadeDuration = 0.3f; ///< each fade of the full-screen cover

    /// Restarts the sequence from the start.
    void StartRoleReveal();

    /// Fields: those of the base, fadeImg, revealSkeletonAnim, fadeDuration.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    Task<> PlayRevealAnimation();
    void SetFade(float alpha, float seconds);

    Ref<Platform::Image> _fadeImg;
    Ref<UISkeletonAnimation> _revealSkeletonAnim;
    Coroutine _sequence;
};

/// Form 412, for every other chapter: the house from its first look to its present one, then the character's
/// change: in chapter 1 always, in others when the chapter had character tasks.
class UIHouseReveal : public UIRevealBase {
public:
    /// True when a task of the current chapter dresses the character.
    static bool NeedOtherReveal();

    /// Fields: those of the base, roleRevealRoot, roleRevealSkeletonAnim, roomBefore (the room's first look framed as
    /// an old photograph), roomPhoto (its tint, which fades as the room is mended), roomAfter, flash.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    Task<> StartHouseReveal();
    /// Chapter 1: the default look turns into the current one with the change clip and a burst of hearts.
    Task<> PoorReveal();
    /// The cover over the character, as in form 414.
    Task<> RoleReveal();
    /// The frame of the room's steps: a flash over the jump to its first look, a "Before" ribbon over that look
    /// until the first step mends a piece of it, and the photograph's colour coming back while the steps play. The
    /// light of what the room has now (a window's sunbeams) waits for the room to be mended.
    void FrameTheRoom(const HouseRender& house);
    /// The "After" ribbon shows unless the character's change follows, whose own tag then says it once.
    void RoomMended(bool characterFollows);
    /// The house's effects again, whatever became of the reveal.
    void ShowRoomEffects();

    Ref<Node> _roleRevealRoot;
    Ref<Node> _roomBefore;
    Ref<Platform::CanvasGroup> _roomPhoto;
    Ref<Node> _roomAfter;
    Ref<Platform::Image> _flash;
    Ref<UISkeletonAnimation> _roleRevealSkeletonAnim;
    Coroutine _reveal;
};

} // namespace GameLogic
