// SPDX-License-Identifier: GPL-2.0-or-later
// The font file on disk: plain or gzip-compressed (as the console fonts ship), named by
// KESTROM_FONT or else the build's default.
#pragma once

#include <string>

#include "hosts/vga/font.h"

std::string fontFilePath();

// The file's font, or why there is none, the path and the reason in the error.
FontOrError readFontFile(const std::string& path);
