// The floor's start and memory. `bench` runs this.

#include "Floor.h"
#include "Measure.h"

int main() {
    constexpr int FramesToSettle = 20;
    Bench::Floor floor;
    floor.DrawFrame();
    Bench::Report("first_frame_at", Bench::NowMs());
    for (int frame = 0; frame < FramesToSettle; ++frame)
        floor.DrawFrame();
    Bench::Report("peak_mb", Bench::PeakResidentMb());
}
