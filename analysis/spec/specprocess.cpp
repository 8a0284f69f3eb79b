/*
 * Turns one split line into one handler call and one error number. Field 0 names the keyword, its
 * code is marked in specused, and the table entry for that code runs the handler. Marking comes
 * first, so a keyword that its handler refuses still counts as used.
 */
#include "analysis/spec/specprocess.h"

#include "analysis/spec/keywordcodes.h"
#include "analysis/spec/keywords_table.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/specstate.h"
#include "common/utf8text.h"

namespace kelvor {

bool markkeyword(SpecState& s, std::int16_t code) {
    std::string& used = s.specused;
    // Growing by code + 20 blanks puts the code's place inside the string whatever its length was.
    if (used.size() <= static_cast<std::size_t>(code)) used.append(static_cast<std::size_t>(code) + 20, ' ');
    if (used[static_cast<std::size_t>(code)] != ' ') return false;
    used[static_cast<std::size_t>(code)] = kUsedMark;
    return true;
}

void specprocess(SpecSteps& p) {
    SpecState& s = p.spec;
    if (s.fields.size() < 2) s.fields.resize(2);
    KeywordCall call;
    call.keyword = asciiupper(s.fields[0]);
    // Cleared before the handler runs, so that a keyword found here afterwards is one the handler
    // left.
    s.fields[0].clear();

    // A "*" line that no list took is the end of a list: nothing to do.
    if (call.keyword.empty() && s.splitlast >= 1 && s.fields[1] == "*") return;

    KeywordCode kc = keywordcode(call.keyword);
    if (kc.code < 1) {
        p.run.errornumber = 1;
        p.lines.show("Specification not understood: " + call.keyword);
        return;
    }
    call.code = kc.code;
    call.inverse = kc.inverse;

    if (!markkeyword(s, call.code)) {
        std::string note = call.keyword;
        // With a blank specline the bare keyword is listed but not shown.
        if (s.specline.find_first_not_of(' ') != std::string::npos) {
            note = "Duplicate specification ignored: " + s.specline;
            p.lines.show(note);
        }
        s.commentlist.push_back(note);
        return;
    }

    const KeywordEntry& entry = keywordentry(call.code);
    if (entry.handler(p, call)) return;
    // The handler's own refusal number wins over one already in the run. Without either, 1 is set
    // unless the run is stopping, so a stop is not turned into an error.
    if (call.refusal != 0)
        p.run.errornumber = call.refusal;
    else if (p.run.errornumber == 0 && !stopping(p.run))
        p.run.errornumber = 1;
}

}  // namespace kelvor
