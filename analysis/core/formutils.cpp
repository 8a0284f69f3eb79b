#include "analysis/core/formutils.h"

#include "analysis/core/reporttext.h"
#include "analysis/state/analysis.h"

namespace kelvor {

MessageButtons messagebuttons(int flags, int helpcontext) {
    MessageButtons b{};
    if (flags == 0) {
        b.continueButton = b.cancelButton = true;
    } else {
        b.continueButton = (flags & kShowContinue) != 0;
        b.cancelButton = (flags & kShowCancel) != 0;
    }
    b.helpButton = helpcontext != 0;
    return b;
}

void showmessagebox(Analysis& a, std::string& text, int flags, std::string& caption, int helpcontext) {
    RunControl& r = a.run;
    a.host.pumpMessages();
    if (r.closingphase != ClosingPhase::open) return;
    // The box only records the answer: the run's next key poll ends a
    // cancelled run. In batch mode nobody can answer, so every box cancels.
    if (r.batch) {
        const std::string line = caption + ": " + text;
        // The failure path itself comes through here: a report that cannot
        // take the line is not reported again (the line is on the screen).
        putreportline(a, line);
        a.host.screenLine(ScreenLine::red, line);
        r.cancelled = true;
    } else if (!a.host.modalMessage(text, flags, caption, helpcontext)) {
        r.cancelled = true;
    }
}

HelpCaption helpcaption(const std::string& caption, int helpcontext) {
    HelpCaption h{caption, helpcontext == 0 ? 1 : helpcontext};
    if (h.caption.find("F1") == std::string::npos) h.caption += ": F1 for Help";
    return h;
}

}  // namespace kelvor
