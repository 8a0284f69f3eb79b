#include "analysis/run/openoutputfiles.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "analysis/core/files.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/runfolder.h"
#include "analysis/output/handoverkinds.h"
#include "analysis/output/outputnames.h"
#include "analysis/output/sheetlinkstart.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "common/textutil.h"

namespace kelvor {

std::string defaultreportname(const std::string& specfile, TextForm ascii) {
    const std::string type = ascii == TextForm::web ? "htm" : "txt";
    int dot = extdot(specfile);
    if (dot > 0) return specfile.substr(0, static_cast<std::size_t>(dot)) + "out." + type;
    return specfile + ".out." + type;
}

namespace {

// An output that cannot be had is refused as an output of the wrong kind
// (error 37), with the file and the system's reason; the work-file and
// system errors are for the run's own files. `outputline` may hold the
// reason already (a failed open), after the name.
std::int16_t outputrefusal(std::string& outputline, const std::string& name, std::int16_t error) {
    if (error == kOperationCancelled || error == 37 || error == 52) {
        outputline = name;
        return error;
    }
    if (error < -1)
        outputline = name + " - " + std::strerror(-error);
    else if (outputline.empty())
        outputline = name;
    return 37;
}

// The score files are written after the estimation; every name they will
// have (one per facet, hidden names included; the one SPSS file) is checked
// now. The setting itself must not name a folder of the run's folder.
std::int16_t checkscorefiles(const OutputFileParts& p, OutputNaming& naming, const ReportSink& report) {
    const std::string& setting = p.spec.scorefile;
    if (setting.empty()) return 0;
    std::vector<std::string> names = scorefilenames(p.arrays, setting);
    std::error_code ec;
    if (std::filesystem::is_directory(inrunfolder(p.folder, setting), ec)) names.insert(names.begin(), setting);
    for (std::string name : names) {
        std::string kind = "Score";
        const std::int16_t error = naming.confirm(name, kind, 0, "", "N", 0, "*.txt");
        if (report.stopping()) return error;
        if (error != 0) return outputrefusal(p.outputline, name, error);
    }
    return 0;
}

// One output of the run under the name it is written as, and the keyword
// that names it.
struct NamedOutput {
    const char* keyword;
    std::string name;
};

// Every output of the run as it will be written: a workbook under
// sheetlink's ".xlsx" name, each per-facet score file.
std::vector<NamedOutput> runoutputs(const OutputFileParts& p) {
    const SpecState& s = p.spec;
    std::vector<NamedOutput> outputs = {{"Output file=", s.outputfile}, {"Anchorfile=", s.anchorfile}};
    for (const auto& [keyword, name] :
         {std::pair<const char*, const std::string&>{"Residualfile=", s.residualfile}, {"Graphfile=", s.graphfile}})
        outputs.push_back({keyword, outputkind(name) == OutputKind::spreadsheet ? writtenworkbook(name) : name});
    outputs.push_back({"Simulated data file=", s.simulatedfile});
    if (!s.scorefile.empty())
        for (const std::string& name : scorefilenames(p.arrays, s.scorefile)) outputs.push_back({"Scorefile=", name});
    return outputs;
}

// No two outputs of the run may be one file: the later would replace the
// earlier without a word. Error 37 naming both keywords, else 0.
std::int16_t checkdistinctoutputs(const OutputFileParts& p) {
    const std::vector<NamedOutput> outputs = runoutputs(p);
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const NamedOutput &first = outputs[i], &second = outputs[j];
            if (first.name.empty() || second.name.empty() ||
                !samefile(inrunfolder(p.folder, first.name), inrunfolder(p.folder, second.name)))
                continue;
            p.outputline = second.name + " - " + first.keyword + " and " + second.keyword + " name the same file";
            return 37;
        }
    return 0;
}

// The anchor, residual, graph and simulated-data files, in that order of
// confirmation after the report.
std::int16_t confirmfurtheroutputs(const OutputFileParts& p, OutputNaming& naming, ReportSink& report,
                                   FileSink& files) {
    SpecState& s = p.spec;
    struct Output {
        std::string* name;
        const char* note;
        bool quoted;
        const char* kind;
        int number;
        int help;
    };
    const Output outputs[] = {
        {&s.residualfile, "Opening residual output file: ", true, "Residual", 5, 111},
        {&s.anchorfile, "Opening anchor output file: ", true, "Anchor", 4, 581},
        {&s.graphfile, "Validating graphing output file=", false, "Graph", 13, 162},
        {&s.simulatedfile, "Validating simulated data file=", false, "Simulated data", 16, 260},
    };
    for (const Output& o : outputs) {
        std::string& name = *o.name;
        if (name.empty()) continue;
        report.show(o.note + (o.quoted ? "\"" + name + "\"" : name));
        std::string k = o.kind;
        if (const std::int16_t error = naming.confirm(name, k, o.number, "", "N", o.help, "*.txt"); error != 0)
            return report.stopping() ? error : outputrefusal(p.outputline, name, error);
        if (o.number != 5 && o.number != 13) continue;
        // The anchor and simulated-data writers write the file opened here;
        // the residual and graph writers start their files afresh, of the
        // kind the name asks for, a workbook under its ".xlsx" name.
        files.discard(o.number);
        std::string written = outputkind(name) == OutputKind::spreadsheet ? writtenworkbook(name) : name;
        if (written == name) continue;
        if (const std::int16_t error = naming.confirm(written, k, o.number, "", "N", o.help, "*.txt"); error != 0)
            return report.stopping() ? error : outputrefusal(p.outputline, written, error);
        files.discard(o.number);
    }
    return 0;
}

}  // namespace

std::int16_t openoutputfiles(const OutputFileParts& p, OutputNaming& naming, ReportSink& report, FileSink& files,
                             bool datainspec) {
    SpecState& s = p.spec;
    s.outputfile = stripquotes(s.outputfile);
    if (!datainspec && trimblanks(s.datafiles).empty()) {
        p.outputline = s.specfile;
        return 40;
    }

    // The report file
    const TextForm ascii = p.settings.ascii;
    std::string filter = ascii == TextForm::web ? "*.htm; *.html" : "*.txt";
    std::string ask = "N";
    if (s.outputfile.empty()) {
        if (p.settings.outputask == YesNo::yes) ask = "Y";
        s.outputfile = defaultreportname(s.specfile, ascii);
    }
    std::string kind = "Report Output";
    if (const std::int16_t error = naming.confirm(s.outputfile, kind, 1, "R", ask, 108, filter); error != 0) {
        // No report was written, so none is announced at the end.
        const std::string name = s.outputfile;
        s.outputfile.clear();
        return outputrefusal(p.outputline, name, error);
    }
    report.show("Writing specifications to output file: \"" + s.outputfile + "\"");

    // Every further output must be had, and be a file of its own: one that
    // cannot be written ends the run now, before the estimation, rather than
    // after it with the other outputs half written.
    for (std::string* name : {&s.residualfile, &s.anchorfile, &s.graphfile, &s.simulatedfile, &s.scorefile})
        *name = stripquotes(*name);
    if (!s.residualfile.empty() && s.residualfile.find('.') == std::string::npos) s.residualfile += ".txt";
    if (const std::int16_t error = checkdistinctoutputs(p); error != 0) return error;
    if (const std::int16_t error = confirmfurtheroutputs(p, naming, report, files); error != 0) return error;
    return checkscorefiles(p, naming, report);
}

}  // namespace kelvor
