#pragma once
// The model step of the specification phase, once every line has been read.

namespace kelvor {

struct SpecSteps;

// The Models= statements checked into their scratch file and read back into
// the statement tables (with the default statement when there is none), the
// Rating (or partial credit) scale= definitions through their scratch file
// into `ratingscales`, and the room for the instances and scales. Models
// belong to facets: without Facets= only the definitions are read. False on a
// refusal (`errornumber` set, `linecount` and `specline` at its place) or a
// stop.
bool modelstep(SpecSteps& p);

}  // namespace kelvor
