// SPDX-License-Identifier: GPL-2.0-or-later
// The hosts whose files are the system's own: a written file is kept once it is renamed into place.
#include "platform/host.h"

bool hostStoreFile(const std::string&, const std::string&) { return true; }
