#pragma once
// The re-entry guards of the window's handlers as scopes: a flag raised or a
// count raised for the scope and restored on every exit, an exception
// included, so that no guard can stay set after a failed handler.
#include <cstdint>

#include "common/scopedcount.h"

namespace kelvor::graphmodel {

// Sets a flag for its scope and clears it on every exit.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};

// Adds one to a count for its scope.
using Counted = ScopedCount<std::int64_t>;

// Runs `work` as one of the graph window's event handlers: not at all while
// another handler is at work (`subactive` not 0), otherwise with the count
// raised for the whole run, the press flash, the action and the window it
// opens included, so that the events they raise are ignored. True when it ran.
template <typename Work>
bool whenidle(std::int64_t& subactive, Work&& work) {
    if (subactive != 0) return false;
    Counted active(subactive);
    work();
    return true;
}

}  // namespace kelvor::graphmodel
