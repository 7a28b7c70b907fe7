#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Figures of repeated runs. Every benchmark runs the program and its anchor in
// turn, so both meet the same noise; medians and the interquartile spread say
// how far a figure holds.
namespace Stats {

inline double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const auto low = std::size_t(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

inline double median(const std::vector<double> &values)
{
    return quantile(values, 0.5);
}

// The interquartile range relative to the median, in percent.
inline double spreadPercent(const std::vector<double> &values)
{
    const double mid = median(values);
    return mid > 0 ? 100.0 * (quantile(values, 0.75) - quantile(values, 0.25)) / mid : 0;
}

// One "key=value" line per figure, read back by scripts/bench.sh.
inline void print(const std::string &key, double value)
{
    std::printf("%s=%.3f\n", key.c_str(), value);
    std::fflush(stdout);
}

// Median, spread and count of one series under a common prefix.
inline void printSeries(const std::string &prefix, const std::vector<double> &values)
{
    print(prefix + "_median", median(values));
    print(prefix + "_spread_pct", spreadPercent(values));
    print(prefix + "_runs", double(values.size()));
}

} // namespace Stats
