#pragma once
// The Finish request (fast-forward): switched on by the Finish command and
// the fast-forward buttons, switched off when a phase of the run starts.

namespace kelvor {

struct Analysis;

// Sets `fastforward` when it is off; then polls the keys.
void fastforwardon(Analysis& a);
// Clears `fastforward` when it is set; then polls the keys (which may stop the run).
void fastforwardoff(Analysis& a);

}  // namespace kelvor
