#pragma once
// What the request dialogs remember for the rest of the program's run beside
// the shared settings: the bias dialog's arrangement, plot switches, facet
// pair and table counter. Owned with the dialogs by the main window.
#include <cstdint>
#include <string>

namespace kelvor {

struct DialogState {
    std::string biasarrange;                      // arrangement codes of the last bias request
    std::int16_t biasplot13 = 0, biasplot14 = 0;  // -1: spreadsheet plots asked for
    std::int16_t nbiasterm = 0;                   // 2 once a facet pair was chosen
    std::int16_t biasterm1 = 0, biasterm2 = 0;
    std::int32_t biascount = -1;  // bias analyses so far; -1 until counted
};

}  // namespace kelvor
