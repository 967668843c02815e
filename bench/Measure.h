#pragma once

#include <string_view>
#include <vector>

namespace Bench {

inline constexpr int Width = 540;
inline constexpr int Height = 960;

/// On a clock that all processes share.
double NowMs();

/// The processor time of this thread, which other programs on the machine do not stretch.
double ThreadCpuMs();

template <class Work>
double TimeMs(Work&& work) {
    const double start = NowMs();
    work();
    return NowMs() - start;
}

/// `share` is 0.5 for the median. Throws when there are no values.
double Percentile(std::vector<double> values, double share);

double ResidentMb();
double PeakResidentMb();

/// Hands a measurement to the process that started this one.
void Report(std::string_view name, double value);

} // namespace Bench
