#pragma once
// The handlers of the keyword table, one per keyword code, grouped in files
// by kind: switches, numbers, texts and lists, file names, and the facet,
// model and list keywords. Each returns false to refuse the line.
#include "analysis/spec/keywords_table.h"

namespace kelvor {

// handlers_switches.cpp
bool batchkeyword(Analysis&, KeywordCall&);
bool beepkeyword(Analysis&, KeywordCall&);
bool boxshowkeyword(Analysis&, KeywordCall&);
bool fairscorekeyword(Analysis&, KeywordCall&);
bool headinglineskeyword(Analysis&, KeywordCall&);
bool lefthandkeyword(Analysis&, KeywordCall&);
bool omitunobservedkeyword(Analysis&, KeywordCall&);
bool showunobservedkeyword(Analysis&, KeywordCall&);
bool reversedkeyword(Analysis&, KeywordCall&);
bool totalscorekeyword(Analysis&, KeywordCall&);
bool whexactkeyword(Analysis&, KeywordCall&);
bool writeiterationkeyword(Analysis&, KeywordCall&);
bool querykeyword(Analysis&, KeywordCall&);
bool standarderrorkeyword(Analysis&, KeywordCall&);
bool barchartkeyword(Analysis&, KeywordCall&);
bool ptbiserialkeyword(Analysis&, KeywordCall&);
bool biaskeyword(Analysis&, KeywordCall&);
bool subsetskeyword(Analysis&, KeywordCall&);
bool asciikeyword(Analysis&, KeywordCall&);
bool t3onscreenkeyword(Analysis&, KeywordCall&);
bool tableskeyword(Analysis&, KeywordCall&);
bool nothingkeyword(Analysis&, KeywordCall&);
bool dataerrormodekeyword(Analysis&, KeywordCall&);
bool utf8encodedkeyword(Analysis&, KeywordCall&);

// handlers_numbers.cpp
bool convergencekeyword(Analysis&, KeywordCall&);
bool hardwarekeyword(Analysis&, KeywordCall&);
bool iterationskeyword(Analysis&, KeywordCall&);
bool juxtaposekeyword(Analysis&, KeywordCall&);
bool keepzerokeyword(Analysis&, KeywordCall&);
bool unexpectedkeyword(Analysis&, KeywordCall&);
bool xtremekeyword(Analysis&, KeywordCall&);
bool zscorekeyword(Analysis&, KeywordCall&);
bool t4maxkeyword(Analysis&, KeywordCall&);
bool umeankeyword(Analysis&, KeywordCall&);
bool uscalekeyword(Analysis&, KeywordCall&);
bool udecimalskeyword(Analysis&, KeywordCall&);
bool newtonkeyword(Analysis&, KeywordCall&);

// handlers_text.cpp
bool titlekeyword(Analysis&, KeywordCall&);
bool arrangekeyword(Analysis&, KeywordCall&);
bool verticalkeyword(Analysis&, KeywordCall&);
bool yardstickkeyword(Analysis&, KeywordCall&);
bool usortkeyword(Analysis&, KeywordCall&);
bool delementskeyword(Analysis&, KeywordCall&);
bool missingkeyword(Analysis&, KeywordCall&);
bool t7lgskeyword(Analysis&, KeywordCall&);
bool t8nbckeyword(Analysis&, KeywordCall&);
bool replicationkeyword(Analysis&, KeywordCall&);
bool utf8subkeyword(Analysis&, KeywordCall&);
bool qmkeyword(Analysis&, KeywordCall&);
bool csvkeyword(Analysis&, KeywordCall&);

// handlers_files.cpp
bool outputfilekeyword(Analysis&, KeywordCall&);
bool scorefilekeyword(Analysis&, KeywordCall&);
bool graphfilekeyword(Analysis&, KeywordCall&);
bool anchorfilekeyword(Analysis&, KeywordCall&);
bool residualfilekeyword(Analysis&, KeywordCall&);
bool simulatedkeyword(Analysis&, KeywordCall&);

// handlers_facets.cpp: the facet keywords; their lines are kept for the
// facet set-up
bool facetskeyword(Analysis&, KeywordCall&);
bool enteredkeyword(Analysis&, KeywordCall&);
bool noncenterkeyword(Analysis&, KeywordCall&);
bool positivekeyword(Analysis&, KeywordCall&);
bool interraterkeyword(Analysis&, KeywordCall&);

// handlers_lists.cpp: keywords followed by list lines, and Data=
bool datakeyword(Analysis&, KeywordCall&);
bool modelkeyword(Analysis&, KeywordCall&);
bool ratingscalekeyword(Analysis&, KeywordCall&);
bool dvalueskeyword(Analysis&, KeywordCall&);
bool glabelkeyword(Analysis&, KeywordCall&);

// labelskeyword.cpp: the Labels= list into its scratch file
bool labelskeyword(Analysis&, KeywordCall&);
// esubtotals.cpp: Esubtotals= (`esubtotalsread` after the Facets= check)
bool esubtotalskeyword(Analysis&, KeywordCall&);

}  // namespace kelvor
