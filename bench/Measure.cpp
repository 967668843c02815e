/*
 * Reads clocks and the kernel's memory figures for this process, picks percentiles, and prints
 * each result as a line of name and value.
 */
#include "Measure.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>

namespace Bench {
namespace {

double Milliseconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

double StatusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    // A line such as "VmRSS: 20480 kB" gives 20: stod skips the blanks and stops before the unit.
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field))
            return std::stod(line.substr(field.size())) / 1024;
    }
    throw std::runtime_error("The system does not tell " + field);
}

} // namespace

double NowMs() {
    return Milliseconds(CLOCK_MONOTONIC);
}

double ThreadCpuMs() {
    return Milliseconds(CLOCK_THREAD_CPUTIME_ID);
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty())
        throw std::runtime_error("Nothing was measured");
    std::ranges::sort(values);
    // Rounds to the nearest index, for a share from 0 to 1: of four values, 0.5 picks index 2, the
    // upper middle one.
    return values[static_cast<std::size_t>(share * (values.size() - 1) + 0.5)];
}

double ResidentMb() {
    return StatusMb("VmRSS:");
}

double PeakResidentMb() {
    return StatusMb("VmHWM:");
}

void Report(std::string_view name, double value) {
    std::printf("%.*s %f\n", static_cast<int>(name.size()), name.data(), value);
}

} // namespace Bench
