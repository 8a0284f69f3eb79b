#include <filesystem>
#include <system_error>

#include "analysis/report/reportlines.h"
#include "analysis/run/analysis.h"
#include "analysis/run/banner.h"
#include "analysis/run/phases.h"
#include "analysis/run/rundriver.h"
#include "analysis/spec/specerrors.h"

namespace fs = std::filesystem;

namespace kelvor {

namespace {

// spec.txt gives spec.out.txt
std::string defaultreportname(const std::string& specfile) {
    int dot = extdot(specfile);
    std::string stem = dot > 0 ? specfile.substr(0, static_cast<std::size_t>(dot - 1)) : specfile;
    return stem + ".out.txt";
}

bool samefile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

Flow refuse(Analysis& a, std::int16_t error, const std::string& place) {
    a.run.errornumber = error;
    std::string p = place;
    specerrors(a, p, a.arrays.nfacets, a.arrays.datafacets, 255, 0, "");
    return a.run.runstate == 2 ? Flow::exit : Flow::halt;
}

}  // namespace

Flow reportopening(Analysis& a) {
    std::string& out = a.spec.outputfile;
    if (out.empty()) out = defaultreportname(a.spec.specfile);
    std::error_code ec;
    out = fs::absolute(out, ec).lexically_normal().string();
    if (samefile(out, a.spec.specfile)) return refuse(a, 37, out);
    if (!openreport(a, out)) return refuse(a, 50, "Failure opening output file: " + out);
    reportline(a, bannertext());
    reportline(a, a.rundate);
    for (std::size_t i = 1; i < a.report.messages.size(); ++i) reportline(a, a.report.messages[i]);
    a.report.messagesout = true;
    return a.run.runstate == 2 ? Flow::exit : Flow::go;
}

}  // namespace kelvor
