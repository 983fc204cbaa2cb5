// SPDX-License-Identifier: GPL-2.0-or-later
// The build's help encoder: encode_help SOURCE OUTPUT turns the UTF-8 help text SOURCE into the
// game's help file OUTPUT (the layout of the source: help/help_encoder.h). On a fault it names
// the source line, writes nothing and exits with 1, which fails the build.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "help/help_encoder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: encode_help SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    HelpEncoding encoding = encodeHelp(source);
    if (encoding.errorLine != 0) {
        std::cerr << argv[1] << ":" << encoding.errorLine << ": error: " << encoding.error << "\n";
        return 1;
    }
    std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << encoding.fields;
        if (!out.flush()) {
            std::cerr << argv[2] << ": cannot be written\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::cerr << argv[2] << ": cannot be written\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
