/*
 * Assembles the R start-up script that loads the packages, reads the titles and data files, and
 * draws the graph. The plot line it receives is one R expression: rplothead opens it by assigning
 * gg, and each rlayer text adds a curve with a leading plus sign. The script's order matters,
 * since the theme function, the titles and the data must exist before the plot line runs. Column
 * names here have to agree with those of the exported data file.
 */
#include "tools/graphs/exports/rprofile.h"

#include "common/rtext.h"

namespace kelvor::graphs {

namespace {

constexpr const char* kRepository = "https://cloud.r-project.org";
constexpr const char* kCrLf = "\r\n";

// The start-up script's first lines: the packages, installed where missing,
// then loaded.
constexpr const char* kPackageLines[] = {
    "library(utils)",
    "formals(quit)$save <- formals(q)$save <- \"no\"",
    "packages <- c(\"RColorBrewer\",\"ggplot2\",\"ggthemes\",\"grid\",\"svglite\")",
    "installed <- rownames(installed.packages())",
};
// The rm comes last because the install line, written between the two lists, still reads both
// variables.
constexpr const char* kLibraryLines[] = {
    "library(grDevices)", "library (ggplot2)", "library(grid)", "library(ggthemes)", "rm(packages, installed)",
};
// Then the plot theme.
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

// Text set inside an R string literal of the script: "\" and the double
// quote escaped.
std::string inliteral(const std::string& text) {
    // A quote in the text would otherwise end the R literal early, and a lone backslash would
    // start an escape: x="x2" becomes x=\"x2\".
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

std::string messageline(const std::string& plotline, const std::string& desktop) {
    // Blanks are dropped from the plot line before it is escaped, so the message shows a compact
    // form of the command that was run.
    std::string compact;
    for (char c : plotline)
        if (c != ' ') compact += c;
    // The desktop path is escaped twice: rstring makes it an R literal, and inliteral lets that
    // literal stand inside the message. R then prints a setwd command that can be typed as shown.
    // The line breaks lie inside the literal, which R allows.
    return "message (\"" + inliteral(compact) + kCrLf + "To save a nice plot to your Desktop," + kCrLf + "> setwd(" +
           inliteral(rstring(desktop)) + ")" + kCrLf +
           "right-click on plot or > ggsave('myplot.pdf') or > ggsave('myplot.svg')\")";
}

}  // namespace

// Both counts are pasted in unquoted, so each must be valid R for a number. The titles rows are
// those rtitlesfile writes, the fourth being its blank line.
std::string rplothead(const std::string& nx, const std::string& ny) {
    return "gg <- ggplot (plotdata)  + labs(title=titles[1,1], x=titles[2,1], y=titles[3,1] , fill=titles[4,1])"
           " + scale_x_continuous(breaks = scales::pretty_breaks(n =" +
           nx + ")) + scale_y_continuous(breaks = scales::pretty_breaks(n =" + ny +
           "))"
           " + theme_bw()+ theme(panel.grid.major = element_blank(), panel.grid.minor = element_blank(), "
           "plot.title = element_text(hjust = 0.5))+ theme_Publication()";
}

// Takes the grid column of a curve's x values; its y values are in the next one. Both names move
// up by one because x1 holds the row number: the second curve, with x in grid column 3, is drawn
// from x4 and x5.
std::string rlayer(RLook look, std::int64_t xcolumn) {
    const std::string aes =
        ", aes_string(x=\"x" + std::to_string(xcolumn + 1) + "\",y=\"x" + std::to_string(xcolumn + 2) + "\")";
    switch (look) {
        case RLook::solid: return " + geom_path(linetype=1" + aes + ")";
        case RLook::crossesdashed:
            // Two layers over the same columns, the crosses first and the dashed line on top.
            return " + geom_point(shape=4, size=3" + aes + ") + geom_path(linetype=2" + aes + ")";
        case RLook::dotted: return " + geom_path(linetype = 3" + aes + ")";
        case RLook::crosses: return " + geom_point(shape=4, size=3" + aes + ")";
    }
    // Reached only by a value outside the enumeration; the empty text adds no layer.
    return {};
}

std::string rprofile(const std::string& titlesfile, const std::string& datafile, const std::string& plotline,
                     const std::string& desktop) {
    std::string out;
    // R attaches its default packages only after the start-up profile has run, so the script loads
    // utils and grDevices itself.
    for (const char* line : kPackageLines) out += line + std::string(kCrLf);
    out += "install.packages(setdiff(packages, installed), repos = \"" + std::string(kRepository) + "\")" + kCrLf;
    for (const char* line : kLibraryLines) out += line + std::string(kCrLf);
    for (const char* line : kThemeLines) out += line + std::string(kCrLf);
    // The titles are text as written: no quoting, UTF-8.
    out +=
        "titles <- read.delim(" + rstring(titlesfile) + ", header = TRUE, quote = \"\", encoding = \"UTF-8\")" + kCrLf;
    // Every column numeric: a layer with no drawn point is all "NA", which R
    // would otherwise read as logical and refuse on a continuous scale.
    out += "plotdata <- utils::read.delim(" + rstring(datafile) + ", header = TRUE, colClasses = \"numeric\")" + kCrLf;
    // Names the columns by position, so the names the layers use hold whatever the heading line
    // said.
    out += std::string("colnames (plotdata) = paste(\"x\",1:ncol(plotdata),sep=\"\")") + kCrLf;
    // ggplot2 warns about points it leaves out, and the NA cells would set that off at each
    // drawing.
    out += std::string("options (warn = -1)") + kCrLf;
    // Must leave the finished plot in gg, which the next line prints.
    out += plotline + kCrLf;
    // Sourced code does not print its values by itself, so without this call no plot would appear.
    out += std::string("print(gg)") + kCrLf;
    out += messageline(plotline, desktop) + kCrLf;
    return out;
}

}  // namespace kelvor::graphs
