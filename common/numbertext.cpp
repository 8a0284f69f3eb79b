#include "common/numbertext.h"

namespace kelvor {

std::string numbertext(long long value) {
    std::string digits = std::to_string(value);
    return value < 0 ? digits : " " + digits;
}

}  // namespace kelvor
