/*
 * Draws a grouped bar chart into an RGB pixel buffer in memory and writes it as a PNG.
 * BarChart::save loads the fonts, picks an axis scale with niceStep, and paints in order: title,
 * grid, bars with whiskers, legend and footnote, later strokes covering earlier ones. Shapes and
 * glyphs alike reach the buffer through Canvas::blend, which does the clipping. Canvas rows count
 * downwards from the top, while the glyph atlas counts upwards, so only Canvas::text converts
 * between the two.
 */
#include "frontend/balance/BarChart.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "frontend/Font.h"

namespace frontend {
namespace {

// Three bytes per pixel, rows packed without padding from the top down, starting out white. The
// PNG writer is given this same layout.
struct Canvas {
    int width, height;
    std::vector<uint8_t> rgb;
    Canvas(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w * h * 3), 255) {}

    void blend(int x, int y, uint32_t color, float alpha) {
        // Pixels outside the canvas are dropped here, so callers may draw over the edge, as long
        // text can.
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0.0f) return;
        uint8_t* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
        const uint8_t c[3] = {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                              static_cast<uint8_t>(color)};
        // Moves each channel towards the colour by alpha: black at 0.5 over white gives 255 -
        // 127.5, rounded to 128.
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<uint8_t>(std::lround(p[i] + (c[i] - p[i]) * std::min(alpha, 1.0f)));
    }
    // The right and bottom edges are exclusive, so y to y + 1 is one row; an empty or reversed
    // range paints nothing.
    void fill(int x0, int y0, int x1, int y1, uint32_t color) {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                blend(x, y, color, 1.0f);
    }
    // Text with its baseline at y (rows from the top); `anchor` 0 left, 0.5 centred, 1 right.
    void text(const GlyphAtlas& atlas, const std::string& line, int x, int y, uint32_t color,
              float anchor = 0) {
        std::vector<GlyphQuad> quads;
        const float start = static_cast<float>(x) - atlas.measure(line) * anchor;
        // The atlas lays out with Y up; the canvas counts rows down.
        atlas.layoutLine(line, start, static_cast<float>(height - y), quads);
        for (const GlyphQuad& q : quads) {
            for (int py = static_cast<int>(std::floor(q.y0)); py < static_cast<int>(std::ceil(q.y1)); ++py) {
                for (int px = static_cast<int>(std::floor(q.x0)); px < static_cast<int>(std::ceil(q.x1));
                     ++px) {
                    // Samples at the pixel's centre, hence the half. The lower bound on the size
                    // prevents a division by zero for glyphs without extent, such as a space may
                    // have.
                    const float u = (static_cast<float>(px) + 0.5f - q.x0) / std::max(q.x1 - q.x0, 1e-3f);
                    const float v = (static_cast<float>(py) + 0.5f - q.y0) / std::max(q.y1 - q.y0, 1e-3f);
                    if (u < 0 || u > 1 || v < 0 || v > 1) continue;
                    const int sx =
                        static_cast<int>((q.s0 + u * (q.s1 - q.s0)) * static_cast<float>(atlas.width()));
                    const int sy =
                        static_cast<int>((q.t0 + v * (q.t1 - q.t0)) * static_cast<float>(atlas.height()));
                    // A u or v of exactly 1 can land one texel past the atlas edge, which must not
                    // be read.
                    if (sx < 0 || sy < 0 || sx >= atlas.width() || sy >= atlas.height()) continue;
                    const float alpha = atlas.bitmap()[static_cast<size_t>(sy * atlas.width() + sx)] / 255.0f;
                    // Turns the upward row back into a canvas row: with height 540 and baseline
                    // 32, row 508 becomes 31, just above the baseline.
                    blend(px, height - 1 - py, color, alpha);
                }
            }
        }
    }
};

constexpr uint32_t ink = 0x222222, grid = 0xdddddd, whisker = 0x333333;

}  // namespace

double niceStep(double top, int ticks) {
    // The logarithm below needs a positive value, so an empty range falls back to a step of 1.
    if (top <= 0 || ticks < 1) return 1;
    const double raw = top / ticks;
    // The power of ten at or below the raw step. For top 1234 and 5 ticks the raw step is 246.8
    // and the power 100; 100 and 200 are too small, so the step is 500.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

std::string shortNumber(double value) {
    const double a = std::fabs(value);
    if (a >= 1e6) return fmt::format("{:.3g}M", value / 1e6);
    if (a >= 1e4) return fmt::format("{:.3g}k", value / 1e3);
    // Whole numbers and values from 100 up lose their decimals; smaller fractions keep two
    // significant digits, so 0.25 stays "0.25".
    if (a >= 100 || a == std::floor(a)) return fmt::format("{:.0f}", value);
    return fmt::format("{:.2g}", value);
}

bool BarChart::save(const std::filesystem::path& file, int width, int height) const {
    auto font = Font::load(Font::regularPath());
    auto bold = Font::load(Font::boldPath());
    if (!font || !bold) return false;
    const GlyphAtlas* small = font->atlas(14);
    const GlyphAtlas* large = bold->atlas(20);
    if (!small || !large) return false;

    Canvas canvas(width, height);
    // The margins hold the title, axis numbers and labels. At the default 960 by 540 the plot
    // spans x 70 to 940 and y 60 to 480.
    const int left = 70, right = width - 20, top = 60, bottom = height - 60;
    canvas.text(*large, unit.empty() ? title : title + " (" + unit + ")", left, 32, ink);

    double highest = 0;
    for (const auto& group : bars)
        for (const Bar& bar : group)
            highest = std::max({highest, bar.high, bar.mean});
    const double step = niceStep(highest > 0 ? highest : 1, 5);
    // Rounds the axis up to a whole step, so a highest value of 1234 with step 500 ends at 1500. A
    // chart of zeros is scaled as if its highest value were 1, which keeps yOf from dividing by
    // zero.
    const double axisTop = std::ceil((highest > 0 ? highest : 1) / step) * step;
    const auto yOf = [&](double value) {
        return bottom - static_cast<int>(std::lround((value / axisTop) * (bottom - top)));
    };
    // The half step of tolerance keeps the last line when repeated adding of a fraction overshoots
    // axisTop slightly.
    for (double tick = 0; tick <= axisTop + step / 2; tick += step) {
        const int y = yOf(tick);
        canvas.fill(left, y, right, y + 1, grid);
        canvas.text(*small, shortNumber(tick), left - 8, y + 5, ink, 1.0f);
    }
    canvas.fill(left, bottom, right, bottom + 2, ink);

    const int groupCount = std::max<int>(1, static_cast<int>(groups.size()));
    const int seriesCount = std::max<int>(1, static_cast<int>(series.size()));
    const double groupWidth = static_cast<double>(right - left) / groupCount;
    // Bars share 80% of the group; the rest is a 10% margin on either side. Three groups on 870
    // pixels are 290 wide each, with bars of about 77 for three series.
    const double barWidth = groupWidth * 0.8 / seriesCount;
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        const double groupLeft = left + g * groupWidth + groupWidth * 0.1;
        canvas.text(*small, groups[static_cast<size_t>(g)], static_cast<int>(groupLeft + groupWidth * 0.4),
                    bottom + 20, ink, 0.5f);
        // A group without bars still has its label drawn above.
        if (static_cast<size_t>(g) >= bars.size()) continue;
        const auto& group = bars[static_cast<size_t>(g)];
        for (int s = 0; s < static_cast<int>(group.size()) && s < seriesCount; ++s) {
            const Bar& bar = group[static_cast<size_t>(s)];
            // One pixel is taken off each side, which leaves a gap between neighbouring bars.
            const int x0 = static_cast<int>(groupLeft + s * barWidth) + 1;
            const int x1 = static_cast<int>(groupLeft + (s + 1) * barWidth) - 1;
            canvas.fill(x0, yOf(bar.mean), x1, bottom, series[static_cast<size_t>(s)].rgb);
            const int mid = (x0 + x1) / 2;
            // The high value comes first because larger values have smaller row numbers. The extra
            // row keeps the whisker visible when low and high are equal.
            canvas.fill(mid, yOf(bar.high), mid + 1, yOf(bar.low) + 1, whisker);
            canvas.fill(mid - 3, yOf(bar.high), mid + 4, yOf(bar.high) + 1, whisker);
            canvas.fill(mid - 3, yOf(bar.low), mid + 4, yOf(bar.low) + 1, whisker);
        }
    }
    // The legend, top right.
    int x = right;
    // Runs from the last series to the first while x moves left from the edge, so the legend reads
    // in the same order as the bars.
    for (int s = seriesCount - 1; s >= 0 && s < static_cast<int>(series.size()); --s) {
        const std::string& name = series[static_cast<size_t>(s)].name;
        // Of the 30 pixels, 18 hold the colour box and its gap before the name, and 12 separate
        // the entry from its right neighbour.
        x -= static_cast<int>(small->measure(name)) + 30;
        canvas.fill(x, 22, x + 14, 36, series[static_cast<size_t>(s)].rgb);
        canvas.text(*small, name, x + 18, 34, ink);
    }
    canvas.text(*small, footnote, left, height - 14, 0x666666);

    if (!stbi_write_png(file.string().c_str(), width, height, 3, canvas.rgb.data(), width * 3)) {
        engine::log().error("Could not write the plot {}", file.string());
        return false;
    }
    return true;
}

}  // namespace frontend
