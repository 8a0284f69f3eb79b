// plotmill64: the enhanced graph program. Started by the analysis program with
// a graph-type code and the path of a graph hand-over file.
#include "tools/graphs/enhanced/window/plotmill64app.h"

int main(int argc, char** argv) { return kelvor::plotmill64::plotmill64main(argc, argv); }
