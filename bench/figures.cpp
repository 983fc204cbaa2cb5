// SPDX-License-Identifier: GPL-2.0-or-later
#include "bench/figures.h"

#include <algorithm>

namespace {

// Turns the samples gathered in a Figure into a median, a spread, a verdict and a row of a
// Markdown table. bounded and nominal fill in everything but the samples, which callers append
// later; verdict and printTable compute from them afresh on each call and store nothing back. The
// range includes both its ends, and failed reads verdict's own text, so it agrees with the printed
// result.
bool within(const Figure& figure, double value) { return value >= figure.low && value <= figure.high; }

std::string number(const Figure& figure, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", figure.decimals, value);
    return text;
}

std::string withUnit(const Figure& figure, const std::string& text) {
    return figure.unit.empty() ? text : text + " " + figure.unit;
}

}  // namespace

Figure bounded(const char* name, const char* what, const char* unit, int decimals, const char* bound, double low,
               double high) {
    Figure figure;
    figure.name = name;
    figure.what = what;
    figure.unit = unit;
    figure.decimals = decimals;
    figure.bound = bound;
    figure.low = low;
    figure.high = high;
    return figure;
}

Figure nominal(const char* name, const char* what, const char* unit, int decimals, const char* value) {
    // The range 0 to 0 is never tested: with judged false, verdict returns before it looks at the
    // range.
    Figure figure = bounded(name, what, unit, decimals, value, 0, 0);
    figure.judged = false;
    return figure;
}

// Sorts its own copy, so the caller's samples keep their order. There must be at least one sample;
// both callers here check that first.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    // Sorted 4, 5, 9 gives 5; sorted 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string verdict(const Figure& figure) {
    if (figure.samples.empty()) return figure.judged ? "FAIL (no samples)" : "- (no samples)";
    if (!figure.judged) return "-";
    if (!within(figure, median(figure.samples))) return "FAIL";
    // The count only annotates a pass: for the range 0 to 5, samples 1, 2, 7 have median 2 and
    // give "pass (median; 1 of 3 outside)".
    auto outside = std::count_if(figure.samples.begin(), figure.samples.end(),
                                 [&](double value) { return !within(figure, value); });
    if (outside == 0) return "pass";
    return "pass (median; " + std::to_string(outside) + " of " + std::to_string(figure.samples.size()) + " outside)";
}

// Matches the start only, which covers both "FAIL" and "FAIL (no samples)"; rewording verdict's
// results affects this test.
bool failed(const Figure& figure) { return verdict(figure).rfind("FAIL", 0) == 0; }

void printTable(std::FILE* out, const std::vector<Figure>& figures) {
    std::fprintf(out, "| figure | what it is | median | spread (min–max) | runs | must reach | result |\n");
    std::fprintf(out, "|---|---|---|---|---|---|---|\n");
    for (const Figure& figure : figures) {
        std::string middle = "-", spread = "-";
        if (!figure.samples.empty()) {
            auto [least, most] = std::minmax_element(figure.samples.begin(), figure.samples.end());
            middle = withUnit(figure, number(figure, median(figure.samples)));
            spread = withUnit(figure, number(figure, *least) + "–" + number(figure, *most));
        }
        std::fprintf(out, "| %s | %s | %s | %s | %zu | %s | %s |\n", figure.name.c_str(), figure.what.c_str(),
                     middle.c_str(), spread.c_str(), figure.samples.size(), figure.bound.c_str(),
                     verdict(figure).c_str());
    }
}
