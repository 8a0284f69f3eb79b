/*
 * Puts messages before the user and holds small text helpers for captions, repeated characters and
 * quoted names. showmessage wraps showmessagebox so that a standard exception ends in
 * internalerror. In a batch run the message goes to the report and the screen and the run is asked
 * to close; otherwise a modal dialog decides whether the run goes on.
 */
#include "analysis/run/formutils.h"

#include "analysis/report/errorreporter.h"
#include "analysis/report/reportlines.h"
#include "analysis/run/analysis.h"
#include "analysis/run/keypoll.h"

namespace kelvor {

MessageButtons messagebuttons(int flags, int helpcontext) {
    MessageButtons b{};
    // Zero flags mean both Continue and Cancel; otherwise each button needs its own bit. Help
    // depends on helpcontext alone.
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
    // Tested after the pump, so a close begun while messages are handled suppresses the box.
    if (r.closingphase != 0) return;
    if (r.batch == "Y") {
        const std::string line = caption + ": " + text;
        reportline(a, line);
        a.host.screenLine(ScreenLine::red, line);
        requestclose(a);
        a.host.pumpMessages();
    } else {
        if (!a.host.modalMessage(text, flags, caption, helpcontext)) r.cancelled = -1;
        // closingphase is read again because the dialog may have outlasted the start of a close,
        // which must not be requested twice.
        if (r.closingphase == 0 && r.cancelled != 0) {
            requestclose(a);
            r.runstate = 2;
            a.host.pumpMessages();
            return;
        }
    }
    keypoll(a);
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

std::string repchar(long n, const std::string& text) {
    if (n <= 0 || text.empty()) return {};
    return std::string(static_cast<std::size_t>(n), text[0]);
}

std::string stripquotes(const std::string& text) {
    auto isquote = [](char c) { return c == '"' || c == '\''; };
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    std::size_t e = text.find_last_not_of(' ');
    std::string t = text.substr(b, e - b + 1);
    // Quotes need not pair up, and blanks are cut after each one so that nested quotes come off
    // too: "'my file' " ends as my file.
    while (!t.empty() && isquote(t.front())) {
        t.erase(0, 1);
        std::size_t s = t.find_first_not_of(' ');
        t = s == std::string::npos ? std::string() : t.substr(s);
    }
    while (!t.empty() && isquote(t.back())) {
        t.pop_back();
        std::size_t s = t.find_last_not_of(' ');
        t = s == std::string::npos ? std::string() : t.substr(0, s + 1);
    }
    return t;
}

}  // namespace kelvor
