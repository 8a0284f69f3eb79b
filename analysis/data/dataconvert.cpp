#include "analysis/data/dataconvert.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "analysis/core/filerequests.h"
#include "analysis/core/files.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/screenwriters.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"
#include "common/utf8text.h"

namespace fs = std::filesystem;

namespace kelvor {

namespace {

// The start of kelinput's own line that gives why it did not convert.
const std::string kConverterMark = "kelinput - ";

std::string inquotes(const std::string& t) { return "\"" + t + "\""; }

// The conversion work file, made once per run in the temporary folder.
const std::string& convertfile(Analysis& a) {
    RunFiles files(a);
    if (a.data.convertfile.empty()) a.data.convertfile = files.tempname("kelvorconvert", ".txt");
    return a.data.convertfile;
}

// Writes the request file of kelinput, runs it and waits, showing a line
// every 5 seconds. Error 1 when it cannot be run; how it ended otherwise in
// `ended`.
void runkelinput(Analysis& a, const std::string& package, const std::string& name, std::int32_t worksheet,
                 const std::string& workfile, platform::ProcessResult& ended) {
    RunReport report(a);
    std::string path;
    std::int64_t size = 0;
    fullpath(report, a.currentfolder, name, path, size);
    auto failed = [&]() {
        if (!stopping(a)) a.run.errornumber = 1;
    };
    if (path.empty()) {
        report.red("Conversion failed: " + name);
        return failed();
    }
    const std::string folder = programfolderof(a.programfolder);
    {
        std::ofstream request(workfile, std::ios::binary | std::ios::trunc);
        request << kelinputrequest(package, path, folder + "/kelvor.chm", worksheet);
        request.close();
        if (!request) {
            report.red("Conversion failed: " + name + " - cannot write " + workfile);
            return failed();
        }
    }
    const std::string program = folder + "/kelinput";
    std::error_code ec;
    if (!fs::is_regular_file(program, ec)) {
        report.red("F63 Module " + program + " not found. Kelvor is not installed correctly.");
        return failed();
    }
    report.show("Importing datafile= " + name);
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(10);
    // Its messages are caught in memory, so that the report can give them
    // also when the temporary folder is full.
    const platform::ProcessResult r = platform::runAndCollect(
        program, {workfile},
        [&]() {
            if (std::chrono::steady_clock::now() - last >= std::chrono::seconds(5)) {
                report.show("Waiting for imported datafile ... see Help menu: Waiting");
                last = std::chrono::steady_clock::now();
            }
            keypoll(a);
            return !stopping(a);
        },
        100, a.data.convertermessages, kConverterMark);
    ended = r;
    if (stopping(a)) return;
    if (!r.started) {
        report.red("Conversion failed: " + name + " - " + r.error);
        return failed();
    }
    if (std::chrono::steady_clock::now() - last > std::chrono::seconds(5))
        report.show("Waiting for imported datafile ... see Help menu: Waiting");
    report.show("Continuing ...");
}

// A kelinput that ended without converting leaves no file of its own in the
// run's private folder: its unfinished output (".kelvor-" and six
// characters) would keep the folder from being removed.
void removeleftovers(const std::string& workfile) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(workfile).parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 14 && name.rfind(".kelvor-", 0) == 0 && entry.is_regular_file(ec))
            fs::remove(entry.path(), ec);
    }
}

// A converted text that the run's work folder cannot take (a full temporary
// folder) is no fault of the user's file: its line names the data file and
// the folder, not the work file. "" when the converter's reason is another.
std::string workfolderrefusal(const std::string& name, const std::string& work, const std::string& refusal) {
    for (const std::string& head : {work + " not written - ", "The work file " + work + " cannot be written: "})
        if (!work.empty() && refusal.rfind(head, 0) == 0)
            return "The conversion of " + name + " failed: the temporary folder " +
                   fs::path(work).parent_path().string() + " cannot take its text - " + refusal.substr(head.size());
    return {};
}

}  // namespace

std::string convertfailure(const std::string& name, const platform::ProcessResult& r) {
    if (r.signal != 0)
        return "The conversion of " + name + " failed: kelinput ended on signal " + std::to_string(r.signal) + " (" +
               strsignal(r.signal) + ") without converting it.";
    if (r.exitStatus != 0)
        return "The conversion of " + name + " failed: kelinput ended with status " + std::to_string(r.exitStatus) +
               " and gave no reason.";
    return "The conversion of " + name + " gave no data: kelinput wrote nothing from it.";
}

std::string programfolderof(std::string& programfolder) {
    // Left empty when the system cannot tell: no companion is looked for in the current folder.
    if (programfolder.empty()) programfolder = fs::path(platform::ownpath()).parent_path().string();
    return programfolder;
}

std::string kelinputrequest(const std::string& package, const std::string& path, const std::string& helpfile,
                            std::int32_t worksheet) {
    return package + "\r\n" + path + "\r\n" + helpfile + "\r\n" + std::to_string(worksheet) + "\r\n";
}

std::int32_t splitworksheet(std::string& name) {
    const std::string lower = asciilower(name);
    std::size_t at = lower.find(".xls(");
    if (at == std::string::npos) at = lower.find(".xlsx(");
    if (at == std::string::npos) return 1;
    const std::size_t open = name.find('(', at);
    const double v = std::nearbyint(leadingnumber(name.substr(open + 1)));
    name = name.substr(0, open);
    return v >= 1 && v <= 32767 ? static_cast<std::int32_t>(v) : 1;
}

void excelconvert(Analysis& a, std::string& name) {
    const std::int32_t worksheet = splitworksheet(name);
    dataconvert(a, name, "Excel", "*.xls;*.xlsx", worksheet);
}

void dataconvert(Analysis& a, std::string& name, const std::string& package, const std::string& pattern,
                 std::int32_t worksheet) {
    RunReport report(a);
    const std::string work = convertfile(a);
    a.report.outputline = "Converting " + package + " file: " + inquotes(name) + " to " + inquotes(work);
    std::string kind = package + " Data";
    filenameask(a, name, kind, "in", 0, "", "N", 137, pattern);
    if (stopping(a) || a.run.errornumber != 0) return;
    platform::ProcessResult ended;
    a.data.convertermessages.clear();
    runkelinput(a, package, name, worksheet, work, ended);
    if (stopping(a) || a.run.errornumber != 0) return;
    // The converter succeeded when it says so and left converted data.
    std::error_code ec;
    const bool written = !work.empty() && fs::is_regular_file(work, ec) && fs::file_size(work, ec) > 1 && !ec;
    const bool succeeded = ended.started && ended.signal == 0 && ended.exitStatus == 0;
    if (succeeded && written) {
        // Its warnings go into the report.
        std::istringstream lines(a.data.convertermessages);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) report.warn(line);
        a.data.convertedfrom = name;
        a.data.convertedpackage = package;
        a.data.convertedsheet = worksheet;
        a.data.convertedcomments = commentlines(work);
        name = work;
        return;
    }
    if (!succeeded) removeleftovers(work);
    // Its reason, or ours when it gave none.
    const std::string refusal = converterrefusal(a.data.convertermessages);
    if (refusal.empty())
        a.data.convertermessages += kConverterMark + convertfailure(name, ended) + "\n";
    else if (const std::string folder = workfolderrefusal(name, work, refusal); !folder.empty())
        a.data.convertermessages = kConverterMark + folder + "\n";
    a.run.errornumber = 58;
    a.spec.specline = name;
}

std::int64_t commentlines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::int64_t n = 0;
    for (std::string line; std::getline(in, line) && !line.empty() && line[0] == ';';) ++n;
    return n;
}

std::string convertedplace(const DataState& d, std::int64_t line) {
    const std::int64_t row = line - d.convertedcomments;
    const std::string file = fs::path(d.convertedfrom).filename().string();
    if (d.convertedpackage == "Excel")
        return "row " + std::to_string(row) + " of " + file + ", sheet " + std::to_string(d.convertedsheet);
    return "case " + std::to_string(row) + " of " + file;
}

std::string converterrefusal(const std::string& messages) {
    // Only its own marked line: what the toolkit or anything else wrote
    // beside it is not the reason.
    std::istringstream lines(messages);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(kConverterMark, 0) == 0 && line.size() > kConverterMark.size())
            return line.substr(kConverterMark.size());
    }
    return {};
}

}  // namespace kelvor
