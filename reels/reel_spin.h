// The spin of the three reels in their window.
#pragma once

void spinReels();
