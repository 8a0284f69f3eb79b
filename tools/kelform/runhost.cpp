#include "tools/kelform/runhost.h"

#include <ostream>

namespace kelvor::kelform {

void ConsoleEcho::appendline(const std::string& text) {
    out_ << text << '\n';
    out_.flush();
    if (inerror_) {
        err_ << erropen_ << text << '\n';
        err_.flush();
        erropen_.clear();
    }
}

void ConsoleEcho::appendtext(const std::string& text) {
    out_ << text;
    if (inerror_) erropen_ += text;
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
