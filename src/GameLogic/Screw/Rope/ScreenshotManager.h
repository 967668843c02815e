#pragma once

#include "GameBase/Singleton.h"

#include <future>

namespace GameLogic {

/// Saves each level's finished picture as a PNG of 600 x 450, which `RopeCommon::GetPaintSnapshot` reads. It stitches
/// the picture in main memory, so it needs no camera and never waits for the graphics card.
class ScreenshotManager : public Singleton<ScreenshotManager> {
public:
    /// Makes the snapshot of `level` from the picture of the row `configLevel`, unless the file exists or that row is
    /// a cycle level. A failure leaves no file.
    void StartShot(int level, int configLevel);

    /// Makes the missing snapshots of all won levels, one every tenth of a second.
    void PreloadAllTexture();

    /// Returns once every snapshot that was started is on disk, or has failed.
    void FinishWriting();

private:
    /// Compressing takes several frames' time, so a thread of its own does it. The end of the run waits for that.
    std::future<void> _writing;
};

} // namespace GameLogic
