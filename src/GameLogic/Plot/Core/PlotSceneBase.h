#pragma once

#include "GameBase/Namespaces.h"
#include "GameLogic/Framework/Forms/PerOpening.h"
#include "GameLogic/Plot/Core/IPlotListener.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Button;
class RawImage;
class SequenceDirector;
} // namespace Platform

namespace GameLogic {

/// The root component of every plot scene. The player opens it, gives it a listener and tells it to play; the scene
/// reports its end through `OnPlotSceneFinished`, and the player moves on.
///
/// A report made before the scene has been given its first listener (inside `OnOpen`, say) is kept and delivered
/// when that listener arrives, so that such a scene cannot hang its plot.
///
/// A scene in a sequence is opened again at each play of its clip: what one opening knows is a `PerOpening` member,
/// and what it sets off, the time-out and the director's signals too, belongs to `Opening()`. The listener is not the
/// opening's: it may be given before the opening, and it stays through the openings that follow, until the close.
class PlotSceneBase : public Component, public OpeningStates {
public:
    virtual void OnOpen();
    /// Ends what the opening set off, forgets the listener and the `PerOpening` members that are `Forgotten::AtClose`.
    virtual void OnClose();
    /// None is allowed: a scene kept on screen under the next then advances nothing.
    virtual void SetCallback(IPlotSceneListener* listener);
    virtual void OnPlotSceneFinished();
    virtual void Play() {}
    /// A target for reactions wired in scene templates.
    virtual void SignalHandler(const std::string& signal) {}
    /// The pictures of their own that its first frame shows; asked of a scene made only to be looked at, so that the
    /// frame before may start decoding them. A scene type that names some says so once a run with `NamesFirstPictures`,
    /// from the list of registrations (`Data/Wiring.h`): the others are not made for it, as a film's would open its
    /// file.
    virtual std::vector<TexturePtr> FirstPictures() const { return {}; }
    static void NamesFirstPictures(std::string componentType);
    /// Those of the scene that a template makes; none when its root holds no type that names any.
    static std::vector<TexturePtr> FirstPicturesOf(const std::string& templateName);

    /// Seconds after which the scene ends by itself; 0 or less for never.
    float Duration() const { return _duration; }

    /// The sequence director on the scene's root, once `Init` has found one.
    Ref<Platform::SequenceDirector> Director() const { return _director; }

    /// Fields: Duration.
    void Describe(Fields& fields) override;

protected:
    /// How every opening begins: the `PerOpening` members made afresh, what the last opening set off ended, the
    /// time-out armed, and the director on the root, if there is one, listened to.
    virtual void Init();
    /// Owns what one opening sets off; the next opening, the close or the scene's end ends it.
    Owner Opening() const { return _opening; }
    virtual void OnDirectorStoped(Platform::SequenceDirector& director) {}
    virtual void OnDirectorPaused(Platform::SequenceDirector& director) {}
    virtual void OnDirectorPlayed(Platform::SequenceDirector& director) {}
    virtual void OnTimeout() { OnPlotSceneFinished(); }
    void CancelTimeout() { _timeout->Cancel(); }
    /// Reports the end and cancels the time-out. Only the first call counts.
    void FinishPlotScene();
    bool IsPlotFinished() const { return _isPlotFinished; }

private:
    IPlotSceneListener* Listener() const;
    void ListenToDirector();

    float _duration = 0;
    Lifetime _opening{this};
    Ref<Platform::SequenceDirector> _director;
    /// Whom the scene reports to, from the first listener given to the close.
    struct Listening {
        IPlotSceneListener* listener = nullptr;
        /// Empty once a listener that is an object has been destroyed.
        Ref<Object> alive;
        bool given = false;
        /// A report made before the first listener arrived.
        bool pendingReport = false;
    };
    Listening _listening;
    bool _isPlotFinished = false;
    PerOpening<Timer> _timeout{this};
};

/// A scene with an optional continue button that ends it once, at the first tap.
class PlotSceneBack : public PlotSceneBase {
public:
    /// Fields: background, houseRoot, manualContinue, and those of `PlotSceneBase`.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override { OnBindManualContinue(); }
    virtual void OnBindManualContinue();
    virtual void ClickBtnEvent();

    Ref<Platform::RawImage> _background;
    Ref<Node> _houseRoot;
    Ref<Platform::Button> _manualContinue;
};

} // namespace GameLogic
