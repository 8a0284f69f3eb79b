/*
 * Sorts the program's arguments into file names by position, keyword=value items, a batch switch
 * and a comment line, then stores them in the run's state. Parsing fills a local result and
 * touches no shared state. The second step copies that result over even when parsing stopped
 * early, so what was read before an error still arrives beside the error number.
 */
#include "analysis/run/commandline.h"

#include "analysis/state/runcontrol.h"
#include "analysis/state/specstate.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// Control characters other than tab become blanks.
std::string blankControls(std::string t) {
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 32 && c != '\t') c = ' ';
    return t;
}

bool onlySeparators(const std::string& t) { return t.find_first_not_of(" \t,") == std::string::npos; }

}  // namespace

CommandLine parsecommandline(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string joined;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += args[i];
    }
    // Tested on the joined line before the cut below, so the kept comment includes the text after
    // the semicolons.
    if (joined.find(";;") != std::string::npos) cl.commentline = joined + " ";

    // Cut everything from the first ";" on; the arguments before it stay tokens.
    std::vector<std::string> tokens;
    for (const std::string& arg : args) {
        std::size_t semi = arg.find(';');
        if (semi == std::string::npos) {
            tokens.push_back(arg);
            continue;
        }
        std::string before = arg.substr(0, semi);
        // A fragment such as the blank before ";" is dropped, or it would use up a positional
        // slot.
        if (!onlySeparators(before)) tokens.push_back(before);
        break;
    }
    // A line of only blanks, tabs and commas is empty.
    bool allEmpty = true;
    for (const std::string& t : tokens)
        if (!onlySeparators(t)) allEmpty = false;
    if (allEmpty) return cl;

    std::size_t slot = 0;
    auto takeSlot = [&](const std::string& value) -> bool {
        if (slot >= cl.slots.size()) {
            if (value.empty()) return true;  // a spare empty slot is passed over
            cl.errornumber = 17;
            return false;
        }
        cl.slots[slot++] = value;
        return true;
    };

    for (const std::string& raw : tokens) {
        std::string rest = trimspace(blankControls(raw));
        bool first = true;
        // One argument normally gives one token; text after a closing quote
        // inside the same argument gives further tokens.
        while (first || !rest.empty()) {
            // The first pass runs even on empty text, so an empty argument still takes its slot:
            // spec.txt, "", anc.txt puts anc.txt in slot 2.
            first = false;
            std::string token;
            if (!rest.empty() && rest[0] == '"') {
                std::size_t close = rest.find('"', 1);
                if (close == std::string::npos) {
                    cl.errornumber = 49;
                    return cl;
                }
                token = rest.substr(1, close - 1);
                // One argument holding "my spec.txt" out.txt, with its quotes, thus yields two
                // names.
                rest = trimspace(rest.substr(close + 1));
            } else {
                token = rest;
                rest.clear();
            }
            // An item with "=" takes no slot, so it can stand between file names without shifting
            // them.
            if (token.find('=') != std::string::npos) {
                cl.extraspecs.push_back(token);
                std::string u = asciiupper(token);
                if (u.compare(0, 3, "BAT") == 0 && u.find('Y') != std::string::npos) cl.batch = true;
            } else if (!takeSlot(token)) {
                return cl;
            }
        }
    }
    return cl;
}

int readcommandline(SpecState& s, RunControl& run, const std::vector<std::string>& args) {
    // Entry 0 is always blank; a comment line, if there is one, becomes entry 1.
    s.commentlist.assign(1, std::string());
    s.extraspecphase = 1;
    CommandLine cl = parsecommandline(args);
    if (!cl.commentline.empty()) s.commentlist.push_back(cl.commentline);
    s.specfile = cl.slots[0];
    s.outputfile = cl.slots[1];
    s.anchorfile = cl.slots[2];
    s.residualfile = cl.slots[3];
    s.graphfile = cl.slots[4];
    s.simulatedfile.clear();
    s.scorefile.clear();
    s.extraspecs = cl.extraspecs;
    // Only ever switched on here, so a batch setting made earlier survives.
    if (cl.batch) run.batch = true;
    if (!s.outputfile.empty() && static_cast<int>(s.specused.size()) > kOutputFileKeyword)
        s.specused[kOutputFileKeyword] = kUsedMark;
    return cl.errornumber;
}

}  // namespace kelvor
