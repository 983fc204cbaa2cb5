// The help viewer, paging through the help file in the upper field. Stand-in until the viewer
// exists: it hands the bet line back untouched.
#include "commands/help_viewer.h"

#include "commands/bet_line.h"

void showHelp() {
    saveBetLinePosition();
    returnToBetLine();
}
