/*
 * Turns a display type and its text into one screen line, shows it and, for the waiting types,
 * loops until the Query menu answers or the run stops. `query` carries the type in and the display
 * switch out, so it is read before it is reset. Any answer that is not empty ends the wait, but
 * "Q" alone turns the display off.
 */
#include "analysis/data/datumerror.h"

#include "analysis/data/obspass.h"
#include "analysis/state/host.h"

namespace kelvor {

std::string datumline(std::int16_t type, const std::string& text) {
    switch (type) {
        case 1: return "Query=Y in effect!  Data matching displayed:";
        case 2: return "blank";
        case 3: return "R0 replications for datum" + text;
        case 4: return "datum: " + text;
        case 5: return "no datum: " + text;
        case 6: return "unspecified " + text;
        case 7: return "no matching model";
        case 8: return "matched" + text;
        case 10: return "datum treated as Missing";
        case 12: return "datum recoded to \"" + text + "\"";
        case 13: return "negative datum ignored";
        case 14: return "non-numeric datum ignored";
        default: return text;
    }
}

bool datumwaits(std::int16_t type) {
    switch (type) {
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 13:
        case 14: return true;
        default: return false;
    }
}

void datumerror(PassControl& control, Host& host, std::int16_t& query, std::string& text) {
    const std::int16_t type = query;
    text = datumline(type, text);
    control.show(text);
    query = -1;
    if (!datumwaits(type)) return;
    control.show("Press F4 for next match, F5 to discontinue Query=Y, or use Estimation menu");
    // Empties the displayed line out of `text` so that the loop is entered; a stop then returns
    // with `text` empty and `query` at -1.
    text.clear();
    while (text.empty()) {
        control.poll();
        if (control.stopping()) return;
        text = host.queryAnswer();
        // The menu commands that answer also switch the display.
        if (text == "Q") query = 0;
        if (text == "Y") query = -1;
        if (text.empty()) host.waitForInput(0.1);
    }
}

}  // namespace kelvor
