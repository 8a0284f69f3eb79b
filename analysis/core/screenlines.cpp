/*
 * Appends text to the window's report box and notes its colour in lastcolour, the state from which
 * the colour cycle goes on. screenline converts the caller's string in place before it goes out in
 * black.
 */
#include "analysis/core/screenlines.h"

#include "analysis/core/boxcodes.h"
#include "analysis/state/analysis.h"

namespace kelvor {

std::uint32_t nextcolour(std::uint32_t colour) {
    switch (colour) {
        case kBlack: return kMagenta;
        case kMagenta: return kBlue;
        case kBlue: return kRed;
        default: return kBlack;
    }
}

void appendreportbox(Analysis& a, const std::string& text, std::uint32_t colour, bool bold, bool lineend) {
    // The tests run in this order, so text without a line end is a mark even when it is bold or
    // coloured.
    ScreenLine kind = !lineend           ? ScreenLine::mark
                      : bold             ? ScreenLine::red
                      : colour == kBlack ? ScreenLine::status
                                         : ScreenLine::colour;
    a.host.screenText(kind, text, colour, bold);
    a.report.lastcolour = colour;
    // The window shows the text at once; the run's commands wait for its next poll.
    a.host.pumpMessages();
}

void screenline(Analysis& a, std::string& text) {
    boxascii(text);
    if (stopping(a)) return;
    appendreportbox(a, text, kBlack, false, true);
}

}  // namespace kelvor
