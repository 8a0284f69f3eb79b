// plotmill32: the standard graph program. Started by the analysis program with
// a graph-type code and the path of a graph hand-over file.
#include "common/platform/stopsignals.h"
#include "tools/graphs/standard/window/plotmill32app.h"

int main(int argc, char** argv) {
    // Before Qt or any reading: a stop signal while the hand-over is read ends
    // the program at once with status 2; the window takes stops at its polls.
    kelvor::platform::installstopsignals(kelvor::platform::StopMode::immediate);
    return kelvor::plotmill32::plotmill32main(argc, argv);
}
