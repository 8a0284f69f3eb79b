/*
 * Sends a run's text to two streams: progress marks share one unfinished line on out_, and a line
 * of another kind first ends it, so the two do not run together.
 */
#include "analysis/app/consolehost.h"

#include "common/platform/stopsignals.h"

namespace kelvor {

bool ConsoleHost::stopRequested() { return platform::stopsignalcount() > 0; }

void ConsoleHost::endMarks() {
    if (markOpen_) {
        out_ << '\n';
        markOpen_ = false;
    }
}

void ConsoleHost::screenLine(ScreenLine kind, const std::string& text) {
    switch (kind) {
        case ScreenLine::mark:
            out_ << text;
            out_.flush();
            markOpen_ = true;
            return;
        case ScreenLine::red:
            // The marks' line end is flushed to out_ before err_ is written, so on a shared
            // terminal the message comes after the marks.
            endMarks();
            out_.flush();
            err_ << text << '\n';
            err_.flush();
            return;
        case ScreenLine::status:
        case ScreenLine::colour:
            endMarks();
            out_ << text << '\n';
            out_.flush();
            return;
    }
}

}  // namespace kelvor
