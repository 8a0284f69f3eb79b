#include "tools/kelform/runhost.h"

#include <ostream>

namespace kelvor::kelform {

void ConsoleEcho::appendline(const std::string& text) {
    // An error report goes to standard error only, so that a caller that
    // keeps both streams reads it once.
    if (inerror_) {
        err_ << erropen_ << text << '\n';
        err_.flush();
        erropen_.clear();
        return;
    }
    out_ << text << '\n';
    out_.flush();
}

void ConsoleEcho::appendtext(const std::string& text) {
    if (inerror_)
        erropen_ += text;
    else
        out_ << text;
}

void ConsoleEcho::errorend() {
    if (!erropen_.empty()) {
        err_ << erropen_ << '\n';
        err_.flush();
    }
    erropen_.clear();
    inerror_ = false;
}

}  // namespace kelvor::kelform
