#pragma once
// The Finish request (fast-forward): set by the Finish command the host
// posts, switched off when a phase of the run starts.

namespace kelvor {

struct Analysis;

// Clears `fastforward` when it is set, offers the Finish button again and
// ends the progress line; then polls the keys (which may stop the run).
void fastforwardoff(Analysis& a);

}  // namespace kelvor
