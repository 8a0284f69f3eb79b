// plotmill32: the standard graph program. Started by the analysis program with
// a graph-type code and the path of a graph hand-over file.
#include "tools/graphs/standard/window/plotmill32app.h"

int main(int argc, char** argv) { return kelvor::plotmill32::plotmill32main(argc, argv); }
