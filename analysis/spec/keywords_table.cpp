/*
 * Ties each keyword code to its name, prefixes and handler, and fits handlers with differing
 * parameter lists to the single KeywordHandler shape. A caller looks up an entry by code and calls
 * its handler with the steps and the call. The adapter first points the call at the split line,
 * then chooses an argument for each parameter of the real handler by the parameter's type. The
 * choice is made at compile time, so the table holds plain function pointers. The arguments refer
 * into the caller's SpecSteps, so what a handler writes through them stays for later steps.
 */
#include "analysis/spec/keywords_table.h"

#include <type_traits>

#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/specsteps.h"

namespace kelvor {

namespace {

// Depends on a template parameter so that the static_assert in `part` fires only when a handler
// really has a parameter type without a branch. A plain `false` there could stop the build even
// though no handler reaches it.
template <typename>
inline constexpr bool kNotAPart = false;

// The part of the steps a handler's parameter of type T stands for.
template <typename T>
T& part(SpecSteps& p, KeywordCall& k) {
    // The type alone selects the part, so each type here can stand for just one field of the
    // steps. A handler that needs another kind of part needs a branch here or an entry function of
    // its own.
    if constexpr (std::is_same_v<T, KeywordCall>)
        return k;
    else if constexpr (std::is_same_v<T, MessageSink>)
        return p.lines;
    else if constexpr (std::is_same_v<T, Settings>)
        return p.settings;
    else if constexpr (std::is_same_v<T, SpecState>)
        return p.spec;
    else if constexpr (std::is_same_v<T, ModelArrays>)
        return p.arrays;
    else if constexpr (std::is_same_v<T, ModelTables>)
        return p.models;
    else if constexpr (std::is_same_v<T, RunControl>)
        return p.run;
    else if constexpr (std::is_same_v<T, SpecSteps>)
        return p;
    else
        static_assert(kNotAPart<T>, "no part of the steps has this type");
}

template <typename... Parts>
bool withparts(bool (*handler)(Parts...), SpecSteps& p, KeywordCall& k) {
    // The pack is expanded parameter by parameter: a handler taking `const Settings&` and
    // `KeywordCall&` is called with part<Settings> and part<KeywordCall>. Reference and const are
    // stripped first because `part` compares bare types. Handlers may therefore list their parts
    // in any order.
    return handler(part<std::remove_cvref_t<Parts>>(p, k)...);
}

// The call with its values: those of the steps' split line.
KeywordCall& withline(SpecSteps& p, KeywordCall& k) {
    // The value methods of KeywordCall follow this pointer without a null check, so it has to be
    // set before a handler runs. It is borrowed: the call must not be used after the steps are
    // gone, and it shows whatever line is split there at the moment.
    k.line = &p.spec;
    return k;
}

// The table's entry for a handler: hands it the parts its parameters name.
template <auto handler>
bool handing(SpecSteps& p, KeywordCall& k) {
    return withparts(handler, p, withline(p, k));
}

// Handlers that take a single field besides their parts.
bool subsetsentry(SpecSteps& p, KeywordCall& k) { return subsetskeyword(p.settings, p.subsetnote, withline(p, k)); }
// `part` knows no type for `rundate` or `subsetnote`, so these two entries pass the field by name.
// They bypass `handing` and so have to call `withline` themselves.
bool titleentry(SpecSteps& p, KeywordCall& k) { return titlekeyword(p.settings, p.rundate, withline(p, k)); }

// Codes 1..26 are also reached by the keyword's first letter. Codes 63 and 66
// have handlers but no prefix reaches them.
constexpr std::array<KeywordEntry, kKeywordCodes> kTable{{
    {1, "Arrange", "", "", handing<arrangekeyword>},
    {2, "Bias", "BAD", "", handing<biaskeyword>},
    {3, "Convergence", "", "", handing<convergencekeyword>},
    {4, "Data", "", "", handing<datakeyword>},
    {5, "Entered-in-data", "", "", handing<enteredkeyword>},
    {6, "Facets", "", "", handing<facetskeyword>},
    {7, "Pt-biserial", "POI PT", "", handing<ptbiserialkeyword>},
    {8, "Hardware", "", "", handing<hardwarekeyword>},
    {9, "Iterations", "", "", handing<iterationskeyword>},
    {10, "Juxtapose", "", "", handing<juxtaposekeyword>},
    {11, "Keepzero", "NU", "", handing<keepzerokeyword>},
    {12, "Labels", "", "", handing<labelskeyword>},
    {13, "Model", "", "", handing<modelkeyword>},
    {14, "Non-center", "", "CE", handing<noncenterkeyword>},
    {15, "Output file", "", "", handing<outputfilekeyword>},
    {16, "Positive", "", "NE", handing<positivekeyword>},
    {17, "Query", "", "", handing<querykeyword>},
    {18, "Rating (or partial credit) scale", "", "", handing<ratingscalekeyword>},
    {19, "Standard error", "", "", handing<standarderrorkeyword>},
    {20, "Title", "", "", titleentry},
    {21, "Unexpected", "", "", handing<unexpectedkeyword>},
    {22, "Vertical", "", "", handing<verticalkeyword>},
    {23, "Write iteration", "", "", handing<writeiterationkeyword>},
    {24, "Xtreme", "", "", handing<xtremekeyword>},
    {25, "Yardstick", "", "", handing<yardstickkeyword>},
    {26, "Zscore", "", "", handing<zscorekeyword>},
    {27, "Scorefile", "SC", "", handing<scorefilekeyword>},
    {28, "Usort", "USO", "", handing<usortkeyword>},
    {29, "Umean", "UM", "", handing<umeankeyword>},
    {30, "Barchart", "BA", "", handing<barchartkeyword>},
    {31, "Left-hand", "LE", "", handing<lefthandkeyword>},
    {32, "Missing", "MI", "", handing<missingkeyword>},
    {33, "HS", "HS", "", handing<nothingkeyword>},
    {34, "Subsets", "SU", "", subsetsentry},
    {35, "Graphfile", "GR", "", handing<graphfilekeyword>},
    {36, "Anchorfile", "AN", "", handing<anchorfilekeyword>},
    {37, "Residualfile", "RES YN", "", handing<residualfilekeyword>},
    {38, "CSV", "CS", "", handing<csvkeyword>},
    {39, "Beep", "BE", "", handing<beepkeyword>},
    {40, "Fair score", "FAI", "", handing<fairscorekeyword>},
    {41, "Batch", "BAT", "", handing<batchkeyword>},
    {42, "Inter-rater", "IN", "", handing<interraterkeyword>},
    {43, "WHexact", "WH", "", handing<whexactkeyword>},
    {44, "Heading lines", "HE HL", "", handing<headinglineskeyword>},
    {45, "Dvalues", "DV", "", handing<dvalueskeyword>},
    {46, "Simulated", "SI", "", handing<simulatedkeyword>},
    {47, "Omit unobserved", "OM", "", handing<omitunobservedkeyword>},
    {48, "QM", "QM", "", handing<qmkeyword>},
    {49, "Totalscore", "TO", "", handing<totalscorekeyword>},
    {50, "T4MAX", "T4", "", handing<t4maxkeyword>},
    {51, "Tables", "TA", "", handing<tableskeyword>},
    {52, "ASCII", "AS", "", handing<asciikeyword>},
    {53, "T3onscreen", "T3", "", handing<t3onscreenkeyword>},
    {54, "T8NBC", "T8", "", handing<t8nbckeyword>},
    {55, "Newton-Raphson", "NEW", "", handing<newtonkeyword>},
    {56, "Glabel", "GL", "", handing<glabelkeyword>},
    {57, "Delements", "DE", "", handing<delementskeyword>},
    {58, "Uscale", "USC", "", handing<uscalekeyword>},
    {59, "Udecimals", "UD", "", handing<udecimalskeyword>},
    {60, "Show unobserved", "SH", "", handing<showunobservedkeyword>},
    {61, "Replication", "REP", "", handing<replicationkeyword>},
    {62, "Esubtotals", "ES", "", handing<esubtotalskeyword>},
    {63, "Data error mode", "", "", handing<dataerrormodekeyword>},
    {64, "Box show", "BOX", "", handing<boxshowkeyword>},
    {65, "UTF8sub", "UT", "", handing<utf8subkeyword>},
    {66, "UTF8 encoded", "", "", handing<utf8encodedkeyword>},
    {67, "Reversed", "REV", "", handing<reversedkeyword>},
    {68, "PE", "PE", "", handing<nothingkeyword>},
    {69, "T7LGS", "T7", "", handing<t7lgskeyword>},
}};

}  // namespace

const std::array<KeywordEntry, kKeywordCodes>& keywordtable() { return kTable; }

const KeywordEntry& keywordentry(int code) {
    // A code outside 1..69 yields the entry of code 1 rather than an index outside the table, so
    // the result alone does not show that the code was unknown.
    if (code < 1 || code > kKeywordCodes) code = 1;
    // Lookup is by position, not by the `code` member: code 27 is read from index 26. Rows must
    // stay in code order without gaps.
    return kTable[static_cast<std::size_t>(code - 1)];
}

}  // namespace kelvor
