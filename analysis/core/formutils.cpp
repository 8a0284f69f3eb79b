#include "analysis/core/formutils.h"

#include "analysis/state/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/runstop.h"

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

void showmessagebox(Analysis& a, std::string& text, int flags, std::string& caption,
                    int helpcontext) {
    RunControl& r = a.run;
    a.host.pumpMessages();
    if (r.closingphase != 0) return;
    if (r.batch == "Y") {
        const std::string line = caption + ": " + text;
        reportline(a, line);
        a.host.screenLine(ScreenLine::red, line);
        requestclose(a);
        a.host.pumpMessages();
    } else {
        if (!a.host.modalMessage(text, flags, caption, helpcontext)) r.cancelled = -1;
        if (r.closingphase == 0 && r.cancelled != 0) {
            requestclose(a);
            a.host.pumpMessages();
            raisestop(a);
            return;
        }
    }
    // The box handled window events: a stop they marked goes to the driver now.
    stopifmarked(a);
}

void showmessage(Analysis& a, std::string& text, int flags, std::string& caption, int& helpcontext) {
    try {
        showmessagebox(a, text, flags, caption, helpcontext);
    } catch (const std::exception& e) {
        internalerror(a, std::string("showmessage :") + " 0 " + e.what());
    }
}

HelpCaption helpcaption(const std::string& caption, int helpcontext) {
    HelpCaption h{caption, helpcontext == 0 ? 1 : helpcontext};
    if (h.caption.find("F1") == std::string::npos) h.caption += ": F1 for Help";
    return h;
}

}  // namespace kelvor
