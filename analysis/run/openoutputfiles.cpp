#include "analysis/run/openoutputfiles.h"

#include "analysis/core/analysis.h"
#include "analysis/core/filerequests.h"
#include "analysis/core/screenwriters.h"
#include "common/textutil.h"

namespace kelvor {

std::string defaultreportname(const std::string& specfile, const std::string& ascii) {
    const std::string type = ascii == "W" ? "htm" : "txt";
    int dot = extdot(specfile);
    if (dot > 0) return specfile.substr(0, static_cast<std::size_t>(dot)) + "out." + type;
    return specfile + ".out." + type;
}

void openoutputfiles(Analysis& a, bool datainspec) {
    SpecState& s = a.spec;
    RunControl& r = a.run;
    s.outputfile = stripquotes(s.outputfile);
    if (!datainspec && trimblanks(a.spec.datafiles).empty()) {
        r.errornumber = 40;
        a.report.outputline = s.specfile;
        return;
    }

    // The report file
    const std::string& ascii = a.settings.ascii;
    std::string filter = ascii == "W" ? "*.htm; *.html" : "*.txt";
    std::string ask = "N";
    if (s.outputfile.empty()) {
        if (a.settings.outputask == "Y") ask = "Y";
        s.outputfile = defaultreportname(s.specfile, ascii);
    }
    std::string kind = "Report Output";
    filenameask(a, s.outputfile, kind, "out", 1, "R", ask, 108, filter);
    if (stopping(a)) return;
    if (r.errornumber != 0) {
        // No report was written, so none is announced at the end.
        a.report.outputline = s.outputfile;
        s.outputfile.clear();
        return;
    }
    showline(a, "Writing specifications to output file: \"" + s.outputfile + "\"");

    // The further output files; a residual or graph file that cannot be had
    // is left out.
    struct Optional {
        std::string* name;
        const char* note;
        bool quoted;
        const char* kind;
        int number;
        int help;
        bool required;  // refused with its error, rather than left out
    };
    const Optional optional[] = {
        {&s.residualfile, "Opening residual output file: ", true, "Residual", 5, 111, false},
        {&s.anchorfile, "Opening anchor output file: ", true, "Anchor", 4, 581, true},
        {&s.graphfile, "Validating graphing output file=", false, "Graph", 13, 162, false},
        {&s.simulatedfile, "Validating simulated data file=", false, "Simulated data", 16, 260, true},
    };
    for (const Optional& o : optional) {
        std::string& name = *o.name;
        name = stripquotes(name);
        if (name.empty()) continue;
        if (o.number == 5 && name.find('.') == std::string::npos) name += ".txt";
        showline(a, o.note + (o.quoted ? "\"" + name + "\"" : name));
        if (stopping(a)) return;
        std::string k = o.kind;
        filenameask(a, name, k, "out", o.number, "", "N", o.help, "*.txt");
        if (stopping(a)) return;
        // An anchor or simulated-data file the user asked for is the purpose
        // of the run: one that cannot be had ends it with its error. No
        // output may name an input of the run.
        if (r.errornumber != 0 && (o.required || r.errornumber == 37)) {
            if (a.report.outputline.empty()) a.report.outputline = name;
            return;
        }
        if (r.errornumber != 0) {
            r.errornumber = 0;
            name.clear();
        }
    }
}

}  // namespace kelvor
