#include "tools/converters/statport/statport.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/notwritten.h"
#include "common/numbertext.h"
#include "common/platform/pendingfile.h"
#include "common/platform/stopsignals.h"
#include "common/textutil.h"
#include "common/utf8text.h"
#include "tools/converters/statport/savwriter.h"
#include "tools/converters/statport/statporttext.h"

namespace fs = std::filesystem;

namespace kelvor::statport {

namespace {

std::string notwritten(const std::string& file, const std::string& why) {
    return "statport: " + kelvor::notwritten(file, why);
}

}  // namespace

namespace {

const std::string kIncorrectInput = "SPSS interface: Input work file incorrect";
const std::string kIncorrect = "SPSS interface: work file incorrect";
const std::string kOutputFailed = "SPSS interface: output file failed: ";

bool readline(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// A whole number written by the rules of the messages: digits, "-" when negative.
std::string wholetext(double value) {
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

// The print format of a numeric variable: at least the decimals asked for
// and width 8, widened until each value shows as it is stored, so that
// 0.123456789 is not shown, nor read back by other programs, as 0.
struct NumberFormat {
    double decimals = 0;
    double width = 8;
    void hold(double value) {
        const std::string text = shortestfixed(value);
        const std::size_t point = text.find('.');
        const double places = point == std::string::npos ? 0 : static_cast<double>(text.size() - point - 1);
        decimals = std::max(decimals, places);
        const double whole = static_cast<double>(point == std::string::npos ? text.size() : point);
        width = std::max(width, whole + (decimals > 0 ? decimals + 1 : 0));
    }
};

// One run's work: the variables and the data file being written.
struct Run {
    StatportHost& host;
    std::string outputname;
    std::vector<std::string> names, labels;
    std::vector<double> types;
    std::vector<NumberFormat> formats;
    SavWriter sav;

    // A failed library step: the function, its error number and what it had in hand.
    void errorbox(const std::string& function, int code, const std::string& parameter) {
        host.message(spsserrorbox(function, code, parameter));
    }
    void openerror(const std::string& text, int code) { host.message(spssopenerror(text, code, outputname)); }

    bool spssopenout(const std::string& path) {
        if (const int rc = sav.open(path); rc != 0) {
            openerror("spssOpenWrite failed", rc);
            return false;
        }
        if (const int rc = sav.setcompression(); rc != 0) {
            openerror("spssSetCompression failed", rc);
            return false;
        }
        return true;
    }

    bool spssdictionary(long cases) {
        const std::size_t n = names.size();
        for (std::size_t i = 0; i < n; ++i) {
            names[i] = spssvarname(names[i]);
            const double librarytype = types[i] > 0 ? types[i] : 0;
            const std::string tries[] = {rtrimblanks(names[i].substr(0, 64)), rtrimblanks(names[i].substr(0, 8)),
                                         "VAR" + std::to_string(i + 1)};
            int rc = 0;
            for (const std::string& name : tries)
                if ((rc = sav.addvariable(name, librarytype)) == 0) break;
            if (rc != 0) {
                errorbox("spssSetVarName", rc, names[i] + " " + wholetext(types[i]));
                return false;
            }
            const int index = static_cast<int>(i);
            if (librarytype == 0) sav.setformat(index, formats[i].width, formats[i].decimals);
            sav.setlabel(index, rtrimblanks(labels[i]));
        }
        if (const int rc = sav.commitheader(cases); rc != 0) {
            errorbox("spssCommitHeader", rc, " ");
            return false;
        }
        return true;
    }

    // One case; a field the row lacks is missing, as is a numeric field
    // that does not begin with a number.
    bool spsscase(const std::string& line) {
        std::vector<std::string> values(names.size());
        const std::size_t filled = splitfields(line, values);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int index = static_cast<int>(i);
            if (types[i] > 0) {
                const std::string value = i < filled ? values[i] : std::string();
                const std::string text = rtrimblanks(utf8prefix(value, static_cast<std::size_t>(types[i])));
                if (const int rc = sav.settext(index, text); rc != 0) {
                    errorbox("spssSetValueChar", rc, std::to_string(i + 1) + " " + value);
                    return false;
                }
                continue;
            }
            bool found = false;
            const double x = i < filled ? leadingnumber(values[i], &found) : 0;
            const int rc = found ? sav.setnumber(index, x) : sav.setmissing(index);
            if (rc != 0) {
                errorbox("spssSetValueNumeric", rc, std::to_string(i + 1) + " " + hashpattern(x));
                return false;
            }
        }
        if (const int rc = sav.commitcase(); rc != 0) {
            errorbox("spssCommitCaseRecord", rc, " ");
            return false;
        }
        return true;
    }
};

// The work file the command line names: the arguments joined by blanks,
// its quotes removed.
std::string workfilename(const std::vector<std::string>& args) {
    std::string commandline;
    for (const std::string& arg : args) commandline += (commandline.empty() ? "" : " ") + arg;
    return trimquote(commandline);
}

// The work file's five head lines: target, names, labels, types and file
// label; false when it cannot be read or is shorter.
bool readworkhead(std::ifstream& in, const std::string& workfile, std::string (&lines)[5]) {
    std::error_code ec;
    if (!fs::is_directory(workfile, ec)) in.open(workfile, std::ios::binary);
    for (std::string& line : lines)
        if (!in.is_open() || !readline(in, line)) return false;
    return true;
}

// The output name from line 1 and the temporary file it is written under,
// so that a failure never leaves a data file behind; false after the message.
bool prepareoutput(Run& run, const std::string& targetline, const std::string& workfile,
                   platform::PendingFile& pending) {
    run.outputname = trimquote(targetline.substr(0, targetline.find('\t')));
    if (run.outputname.empty()) {
        run.host.message(kOutputFailed);
        return false;
    }
    run.outputname = savname(run.outputname);
    std::error_code ec;
    std::string why;
    if (fs::equivalent(run.outputname, workfile, ec) || !pending.create(run.outputname, &why)) {
        if (why.empty()) {
            run.host.message(kOutputFailed + usersname(run.outputname));
        } else {
            run.host.screenbox(kOutputFailed + usersname(run.outputname));
            run.host.failure(notwritten(run.outputname, why));
        }
        return false;
    }
    return true;
}

// The variables' names, labels and types from lines 2 to 4; false when line
// 2 names none.
bool readvariables(Run& run, std::string names, const std::string& labels, const std::string& types) {
    if (!names.empty() && names.back() != '\t') names += '\t';
    const std::size_t n = static_cast<std::size_t>(std::count(names.begin(), names.end(), '\t'));
    if (n == 0) return false;
    run.names.assign(n, std::string());
    run.labels.assign(n, std::string());
    run.types.assign(n, 0);
    splitfields(names, run.names);
    splitfields(labels, run.labels);
    splitwidths(types, run.types);
    return true;
}

// The header gives the number of cases, so they are counted first, and each
// numeric variable's print format is made wide enough for its values. The
// stream is left at the first case; false when the rows cannot be read.
bool countcases(Run& run, std::ifstream& in, long& cases) {
    const std::size_t n = run.names.size();
    cases = 0;
    run.formats.assign(n, NumberFormat{});
    for (std::size_t i = 0; i < n; ++i) run.formats[i].decimals = run.types[i] < 0 ? -run.types[i] : 0;
    if (!in.eof()) {  // a last line without its line end leaves no rows
        const std::streampos rows = in.tellg();
        std::vector<std::string> values(n);
        for (std::string line; readline(in, line);) {
            ++cases;
            const std::size_t filled = splitfields(line, values);
            for (std::size_t i = 0; i < filled && i < n; ++i)
                if (run.types[i] <= 0) run.formats[i].hold(leadingnumber(values[i]));
        }
        in.clear();
        in.seekg(rows);
    }
    return !(in.bad() || in.fail() || cases > INT32_MAX);
}

// The data file under its temporary name: dictionary, every case, the end;
// false after the message.
bool writedatafile(Run& run, std::ifstream& in, const std::string& temppath, const std::string& filelabel, long cases) {
    if (!run.spssopenout(temppath)) {
        run.host.failure(notwritten(run.outputname, std::strerror(run.sav.systemerror())));
        return false;
    }
    run.sav.setfilelabel(filelabel);
    if (!run.spssdictionary(cases)) {
        run.host.message(kIncorrect);
        return false;
    }
    for (std::string line; readline(in, line);) {
        if (!run.spsscase(line)) {
            run.host.message(kIncorrect);
            return false;
        }
    }
    if (const int rc = run.sav.close(); rc != 0) {
        run.errorbox("spssCloseWrite", rc, " ");
        if (run.sav.systemerror() != 0)
            run.host.failure(notwritten(run.outputname, std::strerror(run.sav.systemerror())));
        return false;
    }
    return true;
}

// The complete data file takes its own name; false after the message.
bool placedatafile(Run& run, platform::PendingFile& pending) {
    std::string why;
    bool placed = false;
    {
        // Once the new file is in place the conversion has succeeded, and a
        // stop signal after it ends the program with status 0.
        const platform::StopSignalsHeld held;
        placed = pending.commit(true, &why);
        if (placed) platform::setstopstatus(0);
    }
    if (!placed) {
        run.host.screenbox(kOutputFailed + usersname(run.outputname));
        run.host.failure(notwritten(run.outputname, why));
    }
    return placed;
}

}  // namespace

int Main(const std::vector<std::string>& args, StatportHost& host) {
    const std::string workfile = workfilename(args);
    if (workfile.empty()) {
        host.message("SPSS interface: This is called from Quillmar or Kelvor");
        return 1;
    }
    std::ifstream in;
    std::string lines[5];
    if (!readworkhead(in, workfile, lines)) {
        host.message(kIncorrectInput + ": " + workfile);
        return 1;
    }
    Run run{host, {}, {}, {}, {}, {}, {}};
    platform::PendingFile pending;
    if (!prepareoutput(run, lines[0], workfile, pending)) return 1;
    if (!readvariables(run, lines[1], lines[2], lines[3])) {
        host.message(kIncorrectInput + ": " + workfile);
        return 1;
    }
    long cases = 0;
    if (!countcases(run, in, cases)) {
        host.message(kIncorrect);
        return 1;
    }
    if (!writedatafile(run, in, pending.temppath(), lines[4], cases)) return 1;
    if (!placedatafile(run, pending)) return 1;
    // A TAB on line 1 asks for the finished file to be opened.
    if (lines[0].find('\t') != std::string::npos) host.open(run.outputname);
    return 0;
}

}  // namespace kelvor::statport
