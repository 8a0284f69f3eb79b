/*
 * Turns an error number into a message and sends it out as a warning. errortext finds the wording,
 * errorline adds the number and line, and specerrors shows the result and hands it back in place.
 * The Analysis overload first gathers the values the wording quotes into an ErrorContext, so the
 * ReportSink one needs no access to the run. showpendingerror is the entry for an error left in
 * errornumber, and workfileproblem the one for a work file.
 */
#include "analysis/core/specerrors.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "analysis/core/errorreporter.h"
#include "analysis/core/reportfile.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// For numbers that follow a hyphen, as in "1-8": a leading blank from numbertext is cut there,
// whereas texts such as "More than" rely on it for their spacing.
std::string withoutBlank(long long n) {
    std::string t = numbertext(n);
    return t[0] == ' ' ? t.substr(1) : t;
}

// Holds wordings that need no values; those that quote a limit, count or name are built in
// errortext's switch. The map is made on the first call and kept, so the returned reference stays
// valid.
const std::map<int, const char*>& fixedTexts() {
    static const std::map<int, const char*> texts = {
        {1, "\"Specification=value\" expected"},
        {3, "Duplicate category label"},
        {6,
         "Invalid scale type (valid are D,R,B,P,M), or scale name in Model= does not match "
         "Rating Scale=, or Facets = does not match Models="},
        {7, "Duplicate Rating (or partial credit) scale= identifying labels"},
        {8, "Facets= statement conflicts with prior facet commands"},
        {13, "Labels= contains the same facet twice"},
        {15, "Invalid category in Rating (or partial credit) scale= specification"},
        {17, "Extra specification should be: specification=value"},
        {18, "Extra specification is not specification=value or is invalid"},
        {20, "No element labels specified after Labels="},
        {21, "Sort length error"},
        {22, "Non-numeric datum treated as missing"},
        {24, "Invalid group number"},
        {25, "Invalid Model= statement"},
        {26, "Invalid response value: non-numeric or too big for model"},
        {28, "Non-Integer value where integer expected"},
        {32, "Valid arrangements are facet number (optional) then A,F,M,N,P,a,m,f,n,p"},
        {34, "Please specify Facets= before this specification"},
        {35, "No usable data.  Use Query=Y to check Models= and Labels="},
        {36, "All data eliminated as extreme."},
        {38, "Lsort sequence error"},
        {39, "Umean= and Uscale= must be specified before Labels= and Rating="},
        {40, "Data= not specified"},
        {41, "No file name"},
        {42, "File name contains * or ?, or ends with \\ / or :"},
        {43, "File not found"},
        {44, "Invalid file format: not in DOS-Text (ASCII) format."},
        {46, "File has no contents"},
        {47, "Invalid line-end format: only CR code, CR-LF expected"},
        {48, "Anchor value too extreme"},
        {49, "Missing quote (+chr$(34)+) in command line"},
        {50, "Work file problem"},
        {51, "Execution cancelled at user request"},
        {52, "File not found in batch mode"},
        {53, "Too many Models= specified"},
        {54,
         "Dvalues= must be facet, value e.g., 3,1-4 or facet, facet, start, length, e.g., "
         "3,2,6,2, or "},
        {56, "Please specify Facets= before this specification."},
        {57, "Required file not found"},
        {58, "Excel-related error"},
        {59, "Field start or length problem in Dvalues="},
        {61, "Recount value not positive numeric"},
        {62, "No active element numbers: Models= and Labels="},
        {65, "Format is: Glabel = facet number, group number, group label"},
        {66, "Dvalues= references an undefined facet"},
        {67, "More than 32,000 fields in the data record"},
        {68, "Dvalues= facets refer to themselves"},
        {69, "Rating Scale= recode range not numeric. Should be number-number"},
        {70, "Labels= must only appear once in your Specification file"},
        {72, "No element numbers specified after Labels="},
        {74, "Invalid target element number in this element specification"},
        {75, "Target element number circular or nested too deep"},
        {77,
         "Too many elements in the element range for a facet. If nnn-nnn is an element "
         "label, please add letter in front of this label everywhere."},
        {78, "Element range for facet with X in Models=. Please replace X with blank in Models=."},
    };
    return texts;
}

}  // namespace

// Looks in three places in turn: the switch for wordings built from the context, the system's text
// for numbers below -1, then the fixed map. A number found in none of them still gets a text that
// quotes it, so an unknown code can be traced.
std::string errortext(int number, const ErrorContext& c) {
    switch (number) {
        case 0:
        case kOperationCancelled: return "Current operation cancelled";
        case 2: return "Number invalid or greater than" + numbertext(c.facetlimit);
        case 5: return "More than" + numbertext(c.lastfield) + " components in Model= statement";
        case 9: return "Facet number out of range: 1-" + withoutBlank(c.facetlimit);
        case 11:
            return "All Model= statements must include" + numbertext(c.activepositions) +
                   " facet locations + type [+ weight]";
        case 12: return "Category is not an integer in range 0 to" + numbertext(c.categorylimit);
        case 23:
        case 231: return "Invalid element number. Must be integers in range 0 -" + numbertext(2147483646);
        case 27:
            return "Data record does not contain" + numbertext(c.datafacets) +
                   " facet references + data. Please start comments with ;";
        case 29:
            return c.dvaluesgiven ? "Only one facet may have a range (-) in a data line: could be "
                                    "a problem in Dvalues="
                                  : "Only one facet may have a range (-) in a data line";
        // rangecounttext is joined on as it stands, so a blank after the colon has to come with
        // it.
        case 30: return "Not enough responses for the range: deficit:" + c.rangecounttext;
        case 31: return "Too many responses: excess:" + c.rangecounttext;
        case 37: return "Incompatible file usage: " + c.incomingplace;
        case 50: return c.failedfile.empty() ? "Work file problem" : "Work file problem: " + c.failedfile;
        case 45: return "Entered= references do not match" + numbertext(c.datafacets);
        case 60:
            // Numbers are read the same way in every locale, so a decimal comma
            // is never the reason here.
            return "Non-numeric weight in Models= specification: \"" + c.weighttext + "\" or wrong number of facets.";
        case 71: return "Labels= facet number is zero. Must be an integer in the range 1-" + withoutBlank(c.facetlimit);
        case 73:
            return "Too many elements specified in Labels=. Processed =" + numbertext(c.labelscount) +
                   ". Maximum number of element numbers is usually about" + numbertext(4000000);
        case 76: return "Keepzero= value out of range: -1 to" + numbertext(2147483646);
        default: break;
    }
    // Negative numbers carry the system's error number (errno) with the sign reversed.
    if (number < -1) return std::strerror(-number);
    const auto& texts = fixedTexts();
    if (auto it = texts.find(number); it != texts.end()) return it->second;
    return " ... not understood (error code" + numbertext(number) + ")";
}

std::string errorline(int number, long long line, const std::string& text) {
    std::string t = ": " + text;
    if (line > 0) t = " in line" + numbertext(line) + t;
    // Numbers below -1 are system errors here as in errortext, so the two limits must stay alike:
    // -2 gives "Error 2: " without the F.
    if (number >= -1) return "Error F" + std::to_string(number) + t;
    return "Error" + numbertext(-static_cast<long long>(number)) + t;
}

// place is both input and output: it arrives as the text to be quoted and leaves as the finished
// error line. With place "Model=" and text "?,9", the first warning reads "Model= is: ?,9"; with
// an empty text that warning is skipped. context is taken by value, so filling in incomingplace
// does not reach the caller.
void specerrors(ReportSink& report, std::string& place, int number, long long line, const std::string& text,
                ErrorContext context) {
    report.show(" ");
    if (!text.empty()) {
        place = place + " is: " + text;
        report.warn(place);
    }
    // Must be filled in before the wording is built and place is overwritten, because error 37
    // quotes it.
    context.incomingplace = place;
    place = errorline(number, line, errortext(number, context));
    report.warn(place);
}

void specerrors(Analysis& a, std::string& place, std::int16_t facetlimit, std::int16_t datafacets,
                std::int16_t categorylimit, long long line, const std::string& text,
                const std::string& rangecounttext) {
    ErrorContext c;
    c.facetlimit = facetlimit;
    c.datafacets = datafacets;
    c.categorylimit = categorylimit;
    c.lastfield = a.arrays.lastfield;
    c.activepositions = a.arrays.activepositions;
    c.dvaluesgiven = !a.settings.dvalues.empty();
    c.rangecounttext = rangecounttext;
    c.failedfile = a.report.failedfile;
    c.labelscount = a.labels.labelsprocessed;
    // weightfield is checked at both ends before it is used as an index; outside the fields,
    // weighttext keeps its default.
    if (a.arrays.weightfield >= 0 && a.arrays.weightfield < static_cast<std::int32_t>(a.spec.fields.size()))
        c.weighttext = a.spec.fields[static_cast<std::size_t>(a.arrays.weightfield)];
    RunReport report(a);
    // A refusal reaches the report whichever tables are switched off.
    const std::string reporton = std::exchange(a.report.reporton, "Y");
    // The number comes from a.run.errornumber, so the caller must have set it before this call.
    specerrors(report, place, a.run.errornumber, line, text, std::move(c));
    a.report.reporton = reporton;
}

// Gives false when the run is stopping once the message is out. True does not mean that no error
// was pending: it is also returned after a message has been shown, and this routine does not
// itself reset errornumber.
bool showpendingerror(Analysis& a) {
    RunControl& r = a.run;
    if (r.errornumber == 0) return true;
    std::string place = a.report.outputline;
    specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, 0, "");
    a.report.outputline = place;
    if (stopping(r)) return false;
    if (!r.windowshown) {
        problemstop(a, a.report.outputline);
    }
    return true;
}

void workfileproblem(Analysis& a, const std::string& text) {
    RunReport report(a);
    report.warn(text);
    // The default context names no file, so the line reads "Error F50: Work file problem: "
    // followed by text.
    problemstop(a, errorline(50, 0, errortext(50, ErrorContext{})) + ": " + text);
    a.run.errornumber = 50;
}

}  // namespace kelvor
