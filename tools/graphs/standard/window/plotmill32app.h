#pragma once
// The program as a whole: its messages as boxes (or on standard error when
// nobody is there to answer) and the exit status: 1 after a refused start,
// 2 after "Cancel" in a failure report, else 0. The graph window is not part
// of this version: the program ends once the first graph is computed.

namespace kelvor::plotmill32 {

int plotmill32main(int argc, char** argv);

}  // namespace kelvor::plotmill32
