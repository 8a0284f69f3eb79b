#include "common/textutil.h"

namespace kelvor {

namespace {
std::string trimset(const std::string& text, const char* set) {
    std::size_t b = text.find_first_not_of(set);
    if (b == std::string::npos) return {};
    std::size_t e = text.find_last_not_of(set);
    return text.substr(b, e - b + 1);
}
}  // namespace

std::string trimblanks(const std::string& text) { return trimset(text, " "); }
std::string ltrimblanks(const std::string& text) {
    const std::size_t b = text.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : text.substr(b);
}

std::string trimspace(const std::string& text) { return trimset(text, " \t"); }

bool endswith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace kelvor
