// SPDX-License-Identifier: GPL-2.0-or-later
// The payout legend in the lower left of the cabinet, with the paying entry lit.
#pragma once

#include <cstdint>

void drawPayoutTable(std::int16_t outcome);
