/*
 * Sends finished text lines to the numbered output file or to the report, and fixes the order in
 * which the sections of the specification listing come out. SpecFileOut makes the choice for each
 * line; the listing functions get their lines from other modules and pass them through it. The one
 * ReportSink also takes the internal errors, and its stopping() is asked between writes so that a
 * stop request cuts the output short.
 */
#include "analysis/report/speclines.h"

#include <exception>

#include "analysis/core/errorreporter.h"
#include "analysis/core/reportsink.h"
#include "analysis/report/labelslisting.h"
#include "analysis/report/speclisting.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/specstate.h"

namespace kelvor {

void SpecFileOut::line(const std::string& text) const {
    if (screenmode)
        report.line(text);
    else
        files.print(n, text);
}

void SpecFileOut::lines(const std::vector<std::string>& texts) const {
    for (const std::string& text : texts) {
        // The stop test follows the write, so the first line goes out even when a stop is already
        // pending. Nothing is returned, so callers ask stopping() themselves.
        line(text);
        if (report.stopping()) return;
    }
}

void specificationlisting(const SpecFileOut& out, const Settings& s, ModelArrays& m, const SpecState& spec,
                          const RunControl& run, const LabelsState& labels) {
    try {
        // All three parts are built before the first write, so a failure while building them
        // leaves an internal error and no half listing.
        const SpecListing listing = speclistinglines(s, m, spec, run);
        out.lines(listing.head);
        if (out.report.stopping()) return;
        commentlines(out.report, spec.commentlist);  // Table 1's comments go to the report
        if (out.report.stopping()) return;
        out.lines(listing.upper);
        if (out.report.stopping()) return;
        esubtotalslines(out, m, labels, 1010);
        if (out.report.stopping()) return;
        out.lines(listing.lower);
    } catch (const std::exception& x) {
        out.report.internalerror(internalerrortext("specificationlisting", 0, 0, x.what()));
    }
}

void labelslisting(const SpecFileOut& out, ModelArrays& m, SubsetTable& subsets, const Settings& s,
                   const LabelsState& labels, const std::string& option) {
    try {
        out.lines(labelslines(m, subsets, s, labels, option));
    } catch (const std::exception& x) {
        out.report.internalerror(internalerrortext("labelslisting", 0, 0, x.what()));
    }
}

namespace {

template <typename Put>
void eachesubtotalsline(ReportSink& report, const ModelArrays& m, const LabelsState& labels, Put put) {
    // The block is built outside the try: a failure there ends the whole call and passes to the
    // caller, while a failure in put costs one line.
    for (const std::string& line : esubtotalsblock(m, labels)) {
        try {
            put(line);
        } catch (const std::exception& x) {
            // The block goes on with its next line.
            report.internalerror(internalerrortext("esubtotalslines", 0, 0, x.what()));
        }
        if (report.stopping()) return;
    }
}

}  // namespace

void esubtotalslines(const SpecFileOut& out, const ModelArrays& m, const LabelsState& labels,
                     std::int32_t destination) {
    eachesubtotalsline(out.report, m, labels, [&out, destination](const std::string& line) {
        if (destination == 1010)
            out.line(line);
        else
            out.report.line(line);
    });
}

void esubtotalslines(ReportSink& report, const ModelArrays& m, const LabelsState& labels) {
    eachesubtotalsline(report, m, labels, [&report](const std::string& line) { report.line(line); });
}

void commentlines(ReportSink& report, const std::vector<std::string>& comments) {
    if (comments.size() < 2) return;
    report.line("");
    report.line(";; Comments =");
    // Entry 0 is skipped, so a list of three gives five report lines: blank, heading, entries 1
    // and 2, blank.
    for (std::size_t i = 1; i < comments.size(); ++i) {
        report.line("  " + comments[i]);
    }
    report.line("");
}

std::string withouttrailingcommas(const std::string& line) {
    // "1,2, ," becomes "1,2"; a line of nothing but blanks and commas becomes empty.
    const std::size_t end = line.find_last_not_of(" ,");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

// Takes off one blank at most: two leading blanks leave one.
std::string withoutblank(const std::string& text) { return !text.empty() && text[0] == ' ' ? text.substr(1) : text; }

}  // namespace kelvor
