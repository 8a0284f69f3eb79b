#pragma once
// Where the specification steps send their lines: status lines and warnings
// of the run. A routine that takes this and not the run writes nothing else.
#include <string>

namespace kelvor {

struct Analysis;

class MessageLines {
public:
    explicit MessageLines(Analysis& a) : a_(a) {}

    // A status line (`showline`).
    void show(const std::string& line);
    // A warning that also reaches the report (`warnline`).
    void warn(const std::string& line);

private:
    Analysis& a_;
};

}  // namespace kelvor
