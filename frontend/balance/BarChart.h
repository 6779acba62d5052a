// A grouped bar chart drawn by our own hand onto an RGB canvas and written as PNG with the
// renderer's image writer: one group of bars per racer, one bar per upgrade level, each bar the
// mean with a whisker from the lowest to the highest race, and optional reference marks (prices).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

struct BarChart {
    struct Bar {
        double mean = 0, low = 0, high = 0;
    };
    struct Series {
        std::string name;
        uint32_t rgb = 0x4477aa;
    };
    std::string title;
    std::string unit;                    // written beside the title, e.g. "meters"
    std::vector<std::string> groups;     // along the bottom
    std::vector<Series> series;          // in each group, left to right
    std::vector<std::vector<Bar>> bars;  // [group][series]
    std::string footnote = "bars: mean of the races; whiskers: lowest to highest";

    // False and one log line when the font or the file fails.
    bool save(const std::filesystem::path& file, int width = 960, int height = 540) const;
};

// A round step for about `ticks` marks from 0 to `top`: 1, 2 or 5 times a power of ten.
double niceStep(double top, int ticks);
// "950", "12.5k", "1.2M": short numbers for the axis.
std::string shortNumber(double value);

}  // namespace frontend
