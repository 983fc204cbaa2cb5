// SPDX-License-Identifier: GPL-2.0-or-later
// The bench's figures: the samples of each measure, their median and spread (min-max), the range
// a figure must reach and the verdict, printed as one Markdown table.
#pragma once

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

struct Figure {
    std::string name;
    std::string what;
    std::string unit;
    int decimals = 0;
    std::string bound;  // the range it must reach, as the table says it
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool judged = true;  // false: shown against its nominal value, without a verdict
    std::vector<double> samples;
};

// A figure that must lie in [low, high]; one shown against its nominal value only.
Figure bounded(const char* name, const char* what, const char* unit, int decimals, const char* bound, double low,
               double high);
Figure nominal(const char* name, const char* what, const char* unit, int decimals, const char* value);

double median(std::vector<double> values);

// "pass" when every sample lies in the range, "pass (median; ...)" when the median does and some
// samples do not, "FAIL" otherwise; "-" for a figure that is not judged.
std::string verdict(const Figure& figure);
bool failed(const Figure& figure);

void printTable(std::FILE* out, const std::vector<Figure>& figures);
