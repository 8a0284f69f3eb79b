#pragma once
// `onlyonce`: the whole graph hand-over file into the graph state, once, at
// start-up: the shared reader by plotmill32's rules, its `Handover` copied
// into the state in single precision, then the repair of the x ranges. A
// wrong section marker or a count that cannot be true shows "Mismatch at ..."
// and ends the program (status 1), as do item counts that disagree and a
// file that ends where a line is needed ("Not enough data"); what was read
// up to there stays in the state, unrepaired.
namespace kelvor::graphs {
class LineSource;
struct Handover;
}  // namespace kelvor::graphs

namespace kelvor::plotmill32 {

class EngineHost;
struct GraphState;

void onlyonce(graphs::LineSource& lines, EngineHost& host, GraphState& s);

// What `h` holds, into `s` in the state's precision: as far as the reading
// went, with the values derived from it (the test buttons, the largest
// mean-squares, the test randomness range).
void fromhandover(const graphs::Handover& h, GraphState& s);

// A range whose low end is not below its high end gets a high end one above
// it; an absolute range about 0 whose ends nearly balance, and every relative
// range, are made symmetric about 0.
void repairranges(GraphState& s);

}  // namespace kelvor::plotmill32
