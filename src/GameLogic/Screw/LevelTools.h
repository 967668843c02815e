#pragma once

#include "GameLogic/Screw/ScrewItem.h"

namespace GameLogic {

class ScrewLevel;

/// What a tool does to the board itself. Made for one use.
class LevelToolBase {
public:
    virtual ~LevelToolBase() = default;

    void SetScrewLevel(Ref<ScrewLevel> level) { _level = level; }
    virtual void Run() {}

protected:
    Ref<ScrewLevel> _level;
};

/// Moves the screws' colours about. No colour gains or loses a screw.
class LevelToolRefresh final : public LevelToolBase {
public:
    explicit LevelToolRefresh(bool useEffect) : _useEffect(useEffect) {}

    void Run() override;

    /// Shuffles each group in play within itself.
    void DoRefresh();

    /// Unless the free screws can fill an open order, brings up the screws that the nearest one lacks.
    void DoFix();

private:
    void ShuffleScrews(const ScrewList& screws);

    bool _useEffect;
};

namespace LevelToolFactory {

/// `type` is the tool's goods id. Null for a tool that leaves the board alone.
std::unique_ptr<LevelToolBase> CreateLevelTool(int type, Ref<ScrewLevel> level, bool useEffect);

} // namespace LevelToolFactory
} // namespace GameLogic
