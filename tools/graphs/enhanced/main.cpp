// plotmill64: the enhanced graph program. Started by the analysis program with
// a graph-type code and the path of a graph hand-over file.
#include "common/platform/stopsignals.h"
#include "tools/graphs/enhanced/window/plotmill64app.h"

int main(int argc, char** argv) {
    // Before Qt or any reading: a stop signal while the hand-over is read ends
    // the program at once with status 2; the window takes stops at its polls.
    kelvor::platform::installstopsignals(kelvor::platform::StopMode::immediate);
    return kelvor::plotmill64::plotmill64main(argc, argv);
}
