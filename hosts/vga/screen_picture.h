// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures of the text screen: PNG files of its 720 x 400 pixels, exactly as the VGA raster
// draws them (platform/raster.h). The window saves one on Ctrl+F5; a replay, one at each round's end.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hosts/vga/font.h"
#include "hosts/vga/raster.h"

// The pixels, into the first of kestrom-0001.png, kestrom-0002.png ... in the directory that does
// not exist yet (an existing file is never overwritten); the file's path, or "" when none could
// be written.
std::string saveNumberedPicture(const std::string& directory, std::span<const std::uint8_t, rasterBytes> pixels);

// The screen as it stands now, blinking cells shown, into the file at path; false when it cannot
// be written.
bool writeScreenPicture(const std::string& path, const Font& font);
