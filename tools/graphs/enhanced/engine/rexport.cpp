#include "tools/graphs/enhanced/engine/rexport.h"

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

#include "common/platform/desktopfolder.h"
#include "common/platform/tempfolder.h"
#include "common/platform/unattended.h"
#include "common/rtext.h"
#include "tools/graphs/enhanced/engine/axes.h"
#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/exporttext.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::plotmill64 {

namespace {

constexpr const char* kRepository = "https://cloud.r-project.org";
constexpr const char* kThemeSource = "https://rpubs.com/Koundy/71792";
constexpr const char* kCrLf = "\r\n";

// The start-up script's lines 1-4 and 6-10: the packages, installed where
// missing, then loaded.
constexpr const char* kPackageLines[] = {
    "library(utils)",
    "formals(quit)$save <- formals(q)$save <- \"no\"",
    "packages <- c(\"RColorBrewer\",\"ggplot2\",\"ggthemes\",\"grid\",\"svglite\")",
    "installed <- rownames(installed.packages())",
};
constexpr const char* kLibraryLines[] = {
    "library(grDevices)", "library (ggplot2)", "library(grid)", "library(ggthemes)", "rm(packages, installed)",
};
// Lines 12-39: the plot theme.
constexpr const char* kThemeLines[] = {
    "theme_Publication <- function(base_size = 14, base_family = \"sans\") {",
    "    (theme_foundation(base_size = base_size, base_family = base_family)",
    "     + theme(plot.title = element_text(face = \"bold\", size = rel(1.2), hjust = 0.5,",
    "                                       margin = margin(0, 0, 20, 0)),",
    "             text = element_text(),",
    "             panel.background = element_rect(colour = NA),",
    "             plot.background = element_rect(colour = NA),",
    "             panel.border = element_rect(colour = NA),",
    "             axis.title = element_text(face = \"bold\", size = rel(1)),",
    "             axis.title.y = element_text(angle = 90, vjust = 2),",
    "             axis.title.x = element_text(vjust = -0.2),",
    "             axis.text = element_text(),",
    "             axis.line.x = element_line(colour = \"black\"),",
    "             axis.line.y = element_line(colour = \"black\"),",
    "             axis.ticks = element_line(),",
    "             panel.grid.major = element_line(colour = \"#f0f0f0\"),",
    "             panel.grid.minor = element_blank(),",
    "             legend.key = element_rect(colour = NA),",
    "             legend.position = \"bottom\",",
    "             legend.direction = \"horizontal\",",
    "             legend.box = \"vertical\",",
    "             legend.key.size = unit(0.5, \"cm\"),",
    "             legend.title = element_text(face = \"italic\"),",
    "             plot.margin = unit(c(10, 5, 5, 5), \"mm\"),",
    "             strip.background = element_rect(colour = \"#f0f0f0\", fill = \"#f0f0f0\"),",
    "             strip.text = element_text(face = \"bold\")",
    "        ))",
    "}",
};

std::string fivedecimals(double v) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 5);
    return std::string(buffer, r.ptr);
}

std::string oneline(const std::string& title) {
    std::string line = title;
    for (char& c : line)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return line.empty() ? " " : line;
}

// Text set inside an R string literal of the script: "\" and the double
// quote escaped.
std::string inliteral(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

std::string messageline(const std::string& plotline, const std::string& desktop) {
    std::string compact;
    for (char c : plotline)
        if (c != ' ') compact += c;
    return "message (\"" + inliteral(compact) + kCrLf + "To save a nice plot to your Desktop," + kCrLf +
           "> setwd(" + inliteral(rstring(desktop)) + ")" + kCrLf +
           "right-click on plot or > ggsave('myplot.pdf') or > ggsave('myplot.svg')\")";
}

// Writes the whole text into a file made for it; false on any failure.
bool writeinto(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += std::size_t(n);
    }
    return ::close(fd) == 0 && done == text.size();
}

// A fixed name created exclusively in the folder.
std::string newfixedfile(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    ::close(fd);
    return path;
}

}  // namespace

std::string rdatafile(const PointTable& table) {
    const std::int64_t columns = table.columns(), rows = table.rows();
    std::string out = "x1";
    for (std::int64_t c = 2; c <= columns + 1; ++c) out += "\tx" + std::to_string(c);
    out += kCrLf;
    for (std::int64_t r = 1; r <= rows; ++r) {
        out += std::to_string(r);
        for (std::int64_t c = 1; c <= columns; ++c) {
            const double v = table(c, r);
            out += "\t" + (novalue(v) ? std::string("NA") : fivedecimals(v));
        }
        out += kCrLf;
    }
    return out;
}

std::string rtitlesfile(const std::string& title, const std::string& xtitle, const std::string& ytitle) {
    return std::string("Titles") + kCrLf + oneline(title) + kCrLf + oneline(xtitle) + kCrLf + oneline(ytitle) +
           kCrLf + " " + kCrLf;
}

std::string rplotline(const ChartTables& chart, const XTemplate& x, const YTemplate& y) {
    std::string line =
        "gg <- ggplot (plotdata)  + labs(title=titles[1,1], x=titles[2,1], y=titles[3,1] , fill=titles[4,1])";
    line += " + scale_x_continuous(breaks = scales::pretty_breaks(n =" + std::to_string(x.xdivisions + 1) +
            ")) + scale_y_continuous(breaks = scales::pretty_breaks(n =" + std::to_string(y.ydivisions + 1) + "))";
    line += " + theme_bw()+ theme(panel.grid.major = element_blank(), panel.grid.minor = element_blank(), "
            "plot.title = element_text(hjust = 0.5))+ theme_Publication()";
    line += " + coord_cartesian(xlim=c(" + generalnumber(x.xlowshown) + "," + generalnumber(x.xhighshown) +
            "), ylim=c(" + generalnumber(y.ylowshown) + "," + generalnumber(y.yhighshown) + "))";
    // Only full x/y pairs: a lone last column has no y values to draw.
    for (std::int64_t k = 1; 2 * k <= chart.dataXY.columns(); ++k) {
        const std::string aes = ", aes_string(x=\"x" + std::to_string(2 * k) + "\",y=\"x" +
                                std::to_string(2 * k + 1) + "\")";
        line += " + geom_path(linetype=1" + aes + ")";
        const std::int64_t kind =
            k < std::int64_t(chart.mbsline.size()) ? chart.mbsline[std::size_t(k)].mbscurvekind : -1;
        if (kind == 0) line += " + geom_path(linetype=1" + aes + ")";
        if (kind == 1) line += " + geom_point(shape=4, size=3" + aes + ") + geom_path(linetype=2" + aes + ")";
        if (kind == 3 || kind == 4) line += " + geom_path(linetype = 3" + aes + ")";
        if (kind == 5) line += " + geom_point(shape=4, size=3" + aes + ")";
    }
    return line;
}

std::string rprofile(const std::string& titlesfile, const std::string& datafile, const std::string& plotline,
                     const std::string& desktop) {
    std::string out;
    for (const char* line : kPackageLines) out += line + std::string(kCrLf);
    out += "install.packages(setdiff(packages, installed), repos = \"" + std::string(kRepository) + "\")" + kCrLf;
    for (const char* line : kLibraryLines) out += line + std::string(kCrLf);
    out += "# Courtesy of " + std::string(kThemeSource) + kCrLf;
    for (const char* line : kThemeLines) out += line + std::string(kCrLf);
    // The titles are text as written: no quoting, UTF-8.
    out += "titles <- read.delim(" + rstring(titlesfile) + ", header = TRUE, quote = \"\", encoding = \"UTF-8\")" +
           kCrLf;
    // Every column numeric: a layer with no drawn point is all "NA", which R
    // would otherwise read as logical and refuse on a continuous scale.
    out += "plotdata <- utils::read.delim(" + rstring(datafile) + ", header = TRUE, colClasses = \"numeric\")" +
           kCrLf;
    out += std::string("colnames (plotdata) = paste(\"x\",1:ncol(plotdata),sep=\"\")") + kCrLf;
    out += std::string("options (warn = -1)") + kCrLf;
    out += plotline + kCrLf;
    out += std::string("print(gg)") + kCrLf;
    out += messageline(plotline, desktop) + kCrLf;
    return out;
}

RExports::RExports() : attended(!platform::unattended()), desktop(platform::desktopfolder()) {}

RExports::~RExports() {
    sessions_.closeAll();
    for (auto& folder : folders_) folder->removeAll();
}

std::vector<std::string> RExports::folders() const {
    std::vector<std::string> paths;
    for (const auto& folder : folders_) paths.push_back(folder->path());
    return paths;
}

void RExports::copydatarstatsub(const GraphEngine& engine, WindowControls& window) {
    if (rstatpath.empty()) rstatpath = findrprogram();
    std::string terminal;
    if (attended) {
        terminal = platform::findProgram("x-terminal-emulator");
        if (terminal.empty()) terminal = platform::findProgram("xterm");
    }
    if (rstatpath.empty() || (attended && terminal.empty())) {
        window.message("R Statistics not found", false);
        return;
    }
    const ChartTables& chart = engine.chart;
    const DisplayState& s = engine.s;
    auto folder = std::make_unique<platform::TempFolder>();
    std::string datafile, titlesfile, profile;
    bool written = folder->create();
    if (written) {
        datafile = names.MakeTemporaryFile(folder->path(), "ZP", ".txt");
        folder->record(datafile);
        titlesfile = names.MakeTemporaryFile(folder->path(), "ZP", ".txt");
        folder->record(titlesfile);
        profile = newfixedfile(folder->path(), ".Rprofile");
        folder->record(profile);
        // What R itself may leave there, by its real names.
        for (const char* left : {".RData", ".Rhistory", "Rplots.pdf"}) folder->record(folder->path() + "/" + left);
        const XTemplate& x = engine.axes.xhold[std::size_t(std::clamp<std::int64_t>(s.xtype, 0, 2))];
        const YTemplate& y = engine.axes.yhold[std::size_t(std::clamp<std::int64_t>(s.ytype, 0, kGraphTypes))];
        written = !datafile.empty() && !titlesfile.empty() && !profile.empty() &&
                  writeinto(datafile, rdatafile(chart.dataXY)) &&
                  writeinto(titlesfile, rtitlesfile(windowtitle(s.Buttoncaption), chart.mbsxtitle, chart.mbsytitle)) &&
                  writeinto(profile, rprofile(titlesfile, datafile, rplotline(chart, x, y), desktop));
    }
    if (!written) {
        folder->removeAll();
        window.message("Cannot write temporary file", true);
        return;
    }
    if (!attended) {
        std::cerr << (s.ExeNameVersion.empty() ? std::string("plotmill64") : s.ExeNameVersion)
                  << ": the files for R are in " << folder->path() << "\n";
        folders_.push_back(std::move(folder));
        return;
    }
    // R's TMPDIR rule as for every other start of R in the suite.
    std::vector<std::string> entries = platform::rtmpdirentries();
    entries.push_back("R_PROFILE_USER=" + profile);
    const pid_t session =
        platform::startProcessIn(terminal, {"-e", rstatpath, "--no-restore"}, folder->path(), entries);
    if (session <= 0) {
        folder->removeAll();
        rstatpath.clear();
        window.message("R Statistics not found", false);
        return;
    }
    sessions_.add(session);
    folders_.push_back(std::move(folder));
}

}  // namespace kelvor::plotmill64
