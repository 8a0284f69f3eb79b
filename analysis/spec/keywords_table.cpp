#include "analysis/spec/keywords_table.h"

#include "analysis/spec/keyword_handlers.h"

namespace kelvor {

namespace {

// Codes 1..26 are also reached by the keyword's first letter. Codes 63 and 66
// have handlers but no prefix reaches them.
constexpr std::array<KeywordEntry, kKeywordCodes> kTable{{
    {1, "Arrange", "", "", arrangekeyword},
    {2, "Bias", "BAD", "", biaskeyword},
    {3, "Convergence", "", "", convergencekeyword},
    {4, "Data", "", "", datakeyword},
    {5, "Entered-in-data", "", "", enteredkeyword},
    {6, "Facets", "", "", facetskeyword},
    {7, "Pt-biserial", "POI PT", "", ptbiserialkeyword},
    {8, "Hardware", "", "", hardwarekeyword},
    {9, "Iterations", "", "", iterationskeyword},
    {10, "Juxtapose", "", "", juxtaposekeyword},
    {11, "Keepzero", "NU", "", keepzerokeyword},
    {12, "Labels", "", "", labelskeyword},
    {13, "Model", "", "", modelkeyword},
    {14, "Non-center", "", "CE", noncenterkeyword},
    {15, "Output file", "", "", outputfilekeyword},
    {16, "Positive", "", "NE", positivekeyword},
    {17, "Query", "", "", querykeyword},
    {18, "Rating (or partial credit) scale", "", "", ratingscalekeyword},
    {19, "Standard error", "", "", standarderrorkeyword},
    {20, "Title", "", "", titlekeyword},
    {21, "Unexpected", "", "", unexpectedkeyword},
    {22, "Vertical", "", "", verticalkeyword},
    {23, "Write iteration", "", "", writeiterationkeyword},
    {24, "Xtreme", "", "", xtremekeyword},
    {25, "Yardstick", "", "", yardstickkeyword},
    {26, "Zscore", "", "", zscorekeyword},
    {27, "Scorefile", "SC", "", scorefilekeyword},
    {28, "Usort", "USO", "", usortkeyword},
    {29, "Umean", "UM", "", umeankeyword},
    {30, "Barchart", "BA", "", barchartkeyword},
    {31, "Left-hand", "LE", "", lefthandkeyword},
    {32, "Missing", "MI", "", missingkeyword},
    {33, "HS", "HS", "", nothingkeyword},
    {34, "Subsets", "SU", "", subsetskeyword},
    {35, "Graphfile", "GR", "", graphfilekeyword},
    {36, "Anchorfile", "AN", "", anchorfilekeyword},
    {37, "Residualfile", "RES YN", "", residualfilekeyword},
    {38, "CSV", "CS", "", csvkeyword},
    {39, "Beep", "BE", "", beepkeyword},
    {40, "Fair score", "FAI", "", fairscorekeyword},
    {41, "Batch", "BAT", "", batchkeyword},
    {42, "Inter-rater", "IN", "", interraterkeyword},
    {43, "WHexact", "WH", "", whexactkeyword},
    {44, "Heading lines", "HE HL", "", headinglineskeyword},
    {45, "Dvalues", "DV", "", dvalueskeyword},
    {46, "Simulated", "SI", "", simulatedkeyword},
    {47, "Omit unobserved", "OM", "", omitunobservedkeyword},
    {48, "QM", "QM", "", qmkeyword},
    {49, "Totalscore", "TO", "", totalscorekeyword},
    {50, "T4MAX", "T4", "", t4maxkeyword},
    {51, "Tables", "TA", "", tableskeyword},
    {52, "ASCII", "AS", "", asciikeyword},
    {53, "T3onscreen", "T3", "", t3onscreenkeyword},
    {54, "T8NBC", "T8", "", t8nbckeyword},
    {55, "Newton-Raphson", "NEW", "", newtonkeyword},
    {56, "Glabel", "GL", "", glabelkeyword},
    {57, "Delements", "DE", "", delementskeyword},
    {58, "Uscale", "USC", "", uscalekeyword},
    {59, "Udecimals", "UD", "", udecimalskeyword},
    {60, "Show unobserved", "SH", "", showunobservedkeyword},
    {61, "Replication", "REP", "", replicationkeyword},
    {62, "Esubtotals", "ES", "", esubtotalskeyword},
    {63, "Data error mode", "", "", dataerrormodekeyword},
    {64, "Box show", "BOX", "", boxshowkeyword},
    {65, "UTF8sub", "UT", "", utf8subkeyword},
    {66, "UTF8 encoded", "", "", utf8encodedkeyword},
    {67, "Reversed", "REV", "", reversedkeyword},
    {68, "PE", "PE", "", nothingkeyword},
    {69, "T7LGS", "T7", "", t7lgskeyword},
}};

}  // namespace

const std::array<KeywordEntry, kKeywordCodes>& keywordtable() { return kTable; }

const KeywordEntry& keywordentry(int code) {
    if (code < 1 || code > kKeywordCodes) code = 1;
    return kTable[static_cast<std::size_t>(code - 1)];
}

}  // namespace kelvor
