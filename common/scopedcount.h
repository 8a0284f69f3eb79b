#pragma once
// A count raised for a scope and lowered again on every exit, an exception
// included, so that a re-entry guard or an "inside" mark never stays set.

namespace kelvor {

template <typename Count>
class ScopedCount {
public:
    explicit ScopedCount(Count& count) : count_(count) { ++count_; }
    ~ScopedCount() { --count_; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    Count& count_;
};

}  // namespace kelvor
