#pragma once
// What a child program wrote on its standard error, held in bounded memory
// however much it writes: the last `room` bytes (whole lines), and the first
// line that starts with a marker (the program's own reason, which the
// lines after it must not push out).
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvor::platform {

class CollectedErrors {
public:
    static constexpr std::size_t kRoom = 64 * 1024;

    // `marker` "" keeps no marked line.
    explicit CollectedErrors(std::string marker = {}, std::size_t room = kRoom);

    // The next bytes as they came.
    void add(std::string_view bytes);
    // The marked line (when the tail no longer holds it) and the tail after it.
    std::string text() const;

private:
    // Reads the byte `c`, the `at`th that came, for the marked line.
    void take(char c, std::size_t at);

    std::string marker_;
    std::size_t room_;
    std::string tail_;           // the last bytes: at most twice the room and one
    std::size_t tailstart_ = 0;  // where tail_ starts in what came
    std::size_t count_ = 0;      // the bytes that came
    std::string line_;           // the marked line so far, or its first bytes
    std::size_t linestart_ = 0;  // where line_ starts in what came
    bool atstart_ = true;        // the next byte starts a line
    bool inline_ = false;        // line_ may still be the marked line
    bool marked_ = false;        // line_ is the marked line, complete
};

}  // namespace kelvor::platform
