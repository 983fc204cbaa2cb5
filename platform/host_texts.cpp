// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host_texts.h"

namespace {

// One pointer for the whole process: a later call replaces it, and null brings back the empty
// notice.
SizeNoticeText sizeNotice = nullptr;

}  // namespace

void setSizeNoticeText(SizeNoticeText text) { sizeNotice = text; }

std::string sizeNoticeText(int columns, int lines) {
    return sizeNotice != nullptr ? sizeNotice(columns, lines) : std::string();
}
