/*
 * Writes status, warning and progress text to the report box, with appendreportbox as the common
 * last step. showline, showtextcolour and colourtext pump the window's events before testing for a
 * stop, since a handler may mark one. Every append records its colour in lastcolour, from which
 * colourtext takes the next, so status and red lines shift the cycle as well. Warnings also go to
 * the report, or wait in messages until messagesout is set.
 */
#include "analysis/core/screenwriters.h"

#include <exception>

#include "analysis/state/analysis.h"
#include "analysis/core/boxcodes.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/specerrors.h"
#include "analysis/core/reportlines.h"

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
    ScreenLine kind = !lineend           ? ScreenLine::mark
                      : bold             ? ScreenLine::red
                      : colour == kBlack ? ScreenLine::status
                                         : ScreenLine::colour;
    a.host.screenText(kind, text, colour, bold);
    a.report.lastcolour = colour;
    // The window shows the text at once; the run's commands wait for its next poll.
    a.host.pumpMessages();
}

void redline(Analysis& a, const std::string& text) {
    if (a.report.screenmode != 0 || stopping(a)) {
        // A suppressed line still lets the window handle its events.
        a.host.pumpMessages();
        return;
    }
    appendreportbox(a, text, kRed, true, true);
}

void warnline(Analysis& a, const std::string& text) {
    redline(a, text);
    ReportState& r = a.report;
    if (r.messagesout) {
        if (!r.reportfilename.empty()) reportline(a, text);
    } else {
        r.messages.push_back(text);
    }
}

void showline(Analysis& a, const std::string& text) {
    a.host.pumpMessages();
    if (stopping(a) || a.report.screenmode != 0) return;
    std::string copy = text;
    screenline(a, copy);
}

void screenline(Analysis& a, std::string& text) {
    boxascii(text);
    if (stopping(a)) return;
    appendreportbox(a, text, kBlack, false, true);
}

void showtextcolour(Analysis& a, const std::string& text, std::uint32_t colour) {
    if (a.settings.iterationbars == "N") return;
    a.host.pumpMessages();
    if (stopping(a) || a.report.screenmode != 0) return;
    appendreportbox(a, text, colour, false, false);
}

void showtext(Analysis& a, const std::string& text) { showtextcolour(a, text, kBlack); }

void colourtext(Analysis& a, const std::string& text, bool lineend) {
    try {
        // Comes before the iterationbars test, so the button is offered even when progress texts
        // are switched off.
        if (text.find_first_of("<>") != std::string::npos) a.host.offerFastForward();
        if (a.settings.iterationbars == "N") return;
        a.host.pumpMessages();
        if (stopping(a)) return;
        if (a.report.screenmode == 0) {
            // After a red line, for example, the next text is black and the one after it magenta.
            appendreportbox(a, text, nextcolour(a.report.lastcolour), false, lineend);
            if (stopping(a)) return;
        }
    } catch (const std::exception& e) {
        internalerror(a, traptext("colourtext", 0, 0, e.what()));
    }
    // Reached in screen mode too; a stop or switched-off bars return before it.
    showpendingerror(a);
}

void colourline(Analysis& a, const std::string& text) { colourtext(a, text, true); }

void showmark(Analysis& a, const std::string& mark) {
    colourtext(a, mark, false);
    // Cleared even when colourtext showed nothing, so a suppressed mark does not stay due.
    a.run.progressdue = false;
}

}  // namespace kelvor
