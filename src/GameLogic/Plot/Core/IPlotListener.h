#pragma once

namespace GameConfig {
struct DRPlotScene;
}

namespace GameLogic {

/// The owner of a plot player hears where it stands.
class IPlotListener {
public:
    /// The row of the scene that is about to load.
    virtual void OnPlotStart(const GameConfig::DRPlotScene& scene) = 0;
    virtual void OnPlotSceneChange(const GameConfig::DRPlotScene& scene) = 0;
    virtual void OnPlotEnd() = 0;

protected:
    ~IPlotListener() = default;
};

/// Whoever a scene reports its end to.
class IPlotSceneListener {
public:
    virtual void OnPlotSceneFinished() = 0;

protected:
    ~IPlotSceneListener() = default;
};

} // namespace GameLogic
