#pragma once
// The handlers of the keyword table, one per keyword code, grouped in files
// by kind: switches, numbers, texts and lists, file names, and the facet,
// model and list keywords. Each takes the parts of the run it reads and
// writes; the table hands them over. Each returns false to refuse the line.
// The handlers that read the lines after their keyword line take the steps'
// parts: they read on with the steps' reader.
#include <string>

#include "analysis/spec/keywords_table.h"

namespace kelvor {

struct ModelArrays;
struct ModelTables;
struct RunControl;
struct Settings;
struct SpecSteps;
class MessageSink;

// handlers_switches.cpp
bool batchkeyword(RunControl&, const KeywordCall&);
bool beepkeyword(Settings&, const KeywordCall&);
bool boxshowkeyword(Settings&, const KeywordCall&);
bool fairscorekeyword(Settings&, const KeywordCall&);
bool headinglineskeyword(Settings&, const KeywordCall&);
bool lefthandkeyword(Settings&, const KeywordCall&);
bool omitunobservedkeyword(Settings&, const KeywordCall&);
bool showunobservedkeyword(Settings&, const KeywordCall&);
bool reversedkeyword(Settings&, const KeywordCall&);
bool totalscorekeyword(Settings&, const KeywordCall&);
bool whexactkeyword(Settings&, const KeywordCall&);
bool writeiterationkeyword(Settings&, const KeywordCall&);
bool querykeyword(Settings&, const KeywordCall&);
bool standarderrorkeyword(Settings&, const KeywordCall&);
bool barchartkeyword(Settings&, const KeywordCall&);
bool ptbiserialkeyword(Settings&, const KeywordCall&);
bool biaskeyword(Settings&, const KeywordCall&);
// Without subset checking `subsetnote` holds the warning for the end of the run.
bool subsetskeyword(Settings&, std::string& subsetnote, const KeywordCall&);
bool asciikeyword(Settings&, const KeywordCall&);
bool t3onscreenkeyword(Settings&, const KeywordCall&);
bool tableskeyword(Settings&, const KeywordCall&);
bool nothingkeyword(const KeywordCall&);
bool dataerrormodekeyword(Settings&, const KeywordCall&);
bool utf8encodedkeyword(Settings&, const KeywordCall&);

// handlers_numbers.cpp: a value that cannot be evaluated is shown in `lines`
bool convergencekeyword(Settings&, KeywordCall&, MessageSink& lines);
bool hardwarekeyword(Settings&, KeywordCall&, MessageSink& lines);
bool iterationskeyword(Settings&, KeywordCall&, MessageSink& lines);
bool juxtaposekeyword(Settings&, KeywordCall&, MessageSink& lines);
bool keepzerokeyword(Settings&, KeywordCall&, MessageSink& lines);
bool unexpectedkeyword(Settings&, KeywordCall&, MessageSink& lines);
bool xtremekeyword(Settings&, KeywordCall&, MessageSink& lines);
bool zscorekeyword(Settings&, KeywordCall&, MessageSink& lines);
bool t4maxkeyword(Settings&, KeywordCall&, MessageSink& lines);
// Umean= and Uscale= must come before Labels= and the rating scales.
bool umeankeyword(Settings&, const SpecState&, const ModelArrays&, KeywordCall&, MessageSink& lines);
bool uscalekeyword(Settings&, const SpecState&, const ModelArrays&, KeywordCall&, MessageSink& lines);
bool udecimalskeyword(Settings&, KeywordCall&, MessageSink& lines);
bool newtonkeyword(RunControl&, KeywordCall&, MessageSink& lines);

// handlers_text.cpp
// The title ends with the run's date, `rundate`.
bool titlekeyword(Settings&, const std::string& rundate, const KeywordCall&);
bool arrangekeyword(Settings&, KeywordCall&);
bool verticalkeyword(Settings&, const KeywordCall&);
bool yardstickkeyword(Settings&, const KeywordCall&);
bool usortkeyword(Settings&, const KeywordCall&);
bool delementskeyword(Settings&, const KeywordCall&);
bool missingkeyword(Settings&, const KeywordCall&);
bool t7lgskeyword(Settings&, const KeywordCall&);
bool t8nbckeyword(Settings&, const KeywordCall&);
bool replicationkeyword(Settings&, const KeywordCall&);
bool utf8subkeyword(Settings&, const KeywordCall&);
bool qmkeyword(Settings&, const KeywordCall&);
bool csvkeyword(Settings&, const KeywordCall&);

// handlers_files.cpp
bool outputfilekeyword(SpecState&, const KeywordCall&);
bool scorefilekeyword(SpecState&, const KeywordCall&);
bool graphfilekeyword(SpecState&, const KeywordCall&);
bool anchorfilekeyword(SpecState&, const KeywordCall&);
bool residualfilekeyword(SpecState&, const KeywordCall&);
bool simulatedkeyword(SpecState&, const KeywordCall&);

// handlers_facets.cpp: the facet keywords; their lines are kept for the
// facet set-up
bool facetskeyword(ModelArrays&, KeywordCall&);
bool enteredkeyword(ModelArrays&, ModelTables&, KeywordCall&, MessageSink& lines);
bool noncenterkeyword(ModelArrays&, KeywordCall&);
bool positivekeyword(ModelArrays&, KeywordCall&);
bool interraterkeyword(Settings&, KeywordCall&, MessageSink& lines);

// handlers_lists.cpp: keywords followed by list lines, and Data=
bool datakeyword(SpecSteps&, KeywordCall&);
bool modelkeyword(SpecSteps&, KeywordCall&);
bool ratingscalekeyword(SpecSteps&, KeywordCall&);
bool dvalueskeyword(SpecSteps&, KeywordCall&);
bool glabelkeyword(SpecSteps&, KeywordCall&);

// labelskeyword.cpp: the Labels= list into its scratch file
bool labelskeyword(SpecSteps&, KeywordCall&);
// esubtotals.cpp: Esubtotals= (`esubtotalsread` after the Facets= check)
bool esubtotalskeyword(SpecSteps&, KeywordCall&);

}  // namespace kelvor
