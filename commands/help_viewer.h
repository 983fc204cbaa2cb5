// The help viewer, paging through the help file in the upper field.
#pragma once

void showHelp();
