#include "common/platform/collectederrors.h"

#include <utility>

namespace kelvor::platform {

CollectedErrors::CollectedErrors(std::string marker, std::size_t room) : marker_(std::move(marker)), room_(room) {}

void CollectedErrors::take(char c, std::size_t at) {
    if (atstart_) {
        line_.clear();
        linestart_ = at;
        inline_ = true;
    }
    atstart_ = c == '\n';
    if (!inline_) return;
    if (c == '\n') {
        marked_ = line_.size() >= marker_.size();
        inline_ = false;
        return;
    }
    // A line longer than the room keeps its first bytes.
    if (line_.size() < room_) line_ += c;
    if (line_.size() <= marker_.size() && line_.back() != marker_[line_.size() - 1]) inline_ = false;
}

void CollectedErrors::add(std::string_view bytes) {
    if (!marker_.empty())
        for (std::size_t i = 0; i < bytes.size() && !marked_; ++i) take(bytes[i], count_ + i);
    count_ += bytes.size();
    tail_.append(bytes);
    // Dropped in large steps, so that each byte is moved a bounded number of
    // times; one byte more than the room tells whether the tail starts a line.
    if (tail_.size() > 2 * room_ + 1) {
        const std::size_t drop = tail_.size() - room_ - 1;
        tail_.erase(0, drop);
        tailstart_ += drop;
    }
}

std::string CollectedErrors::text() const {
    std::size_t from = tail_.size() > room_ ? tail_.size() - room_ : 0;
    // A tail cut short starts at its first whole line, when it has one.
    if (from > 0) {
        const std::size_t newline = tail_.find('\n', from > 0 ? from - 1 : 0);
        if (newline != std::string::npos && newline + 1 < tail_.size()) from = newline + 1;
    }
    std::string text = tail_.substr(from);
    const bool marked = marked_ || (inline_ && line_.size() >= marker_.size() && !marker_.empty());
    if (marked && linestart_ < tailstart_ + from) text = line_ + "\n" + text;
    return text;
}

}  // namespace kelvor::platform
