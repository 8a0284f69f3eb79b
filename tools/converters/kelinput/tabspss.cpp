// The SPSS reader: a .sav file through ReadStat. A first pass reads the
// file label, the counts and the dictionary (and counts the cases when the
// file does not say how many it holds); a second pass writes the rows.
#include <charconv>
#include <readstat.h>

#include "common/filekind.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "tools/converters/kelinput/messages.h"
#include "tools/converters/kelinput/output.h"
#include "tools/converters/kelinput/readers.h"
#include "tools/converters/kelinput/readstatrows.h"
#include "tools/converters/kelinput/refusal.h"

namespace kelvor::kelinput {

namespace {

struct SpssVariable {
    bool text = false;
    int decimals = 0;
};

struct SpssFile {
    KelinputState* s = nullptr;
    std::vector<SpssVariable> variables;
    std::vector<std::string> labels;
    long long metavariables = -1;  // as the file says
    long long metacases = -1;      // -1: unknown, counted by reading
    long long casesread = 0;
    bool dictionaryread = false;  // the first pass stopped after the dictionary
};

// The decimals of a print format such as "F8.2"; none for "F8" or "DATETIME20".
int formatdecimals(const char* format) {
    if (format == nullptr) return 0;
    const std::string f = format;
    const std::size_t dot = f.rfind('.');
    if (dot == std::string::npos) return 0;
    int decimals = 0;
    std::from_chars(f.data() + dot + 1, f.data() + f.size(), decimals);
    return decimals < 0 ? 0 : decimals > 16 ? 16 : decimals;
}

int onmetadata(readstat_metadata_t* metadata, void* context) {
    auto* file = static_cast<SpssFile*>(context);
    file->s->idtext = nonull(readstat_get_file_label(metadata));
    file->metacases = readstat_get_row_count(metadata);
    file->metavariables = readstat_get_var_count(metadata);
    return READSTAT_HANDLER_OK;
}

int onvariable(int, readstat_variable_t* variable, const char*, void* context) {
    auto* file = static_cast<SpssFile*>(context);
    SpssVariable v;
    v.text = readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING;
    v.decimals = v.text ? 0 : formatdecimals(readstat_variable_get_format(variable));
    file->variables.push_back(v);
    file->s->variablenames.push_back(trimblanks(nonull(readstat_variable_get_name(variable))));
    std::string label = trimblanks(nonull(readstat_variable_get_label(variable)));
    collapseblanks(*file->s, label);
    file->labels.push_back(label);
    // With the case count known, the values are read in the second pass only.
    if (file->metacases >= 0 && static_cast<long long>(file->variables.size()) == file->metavariables) {
        file->dictionaryread = true;
        return READSTAT_HANDLER_ABORT;
    }
    return READSTAT_HANDLER_OK;
}

int oncountvalue(int obs, readstat_variable_t*, readstat_value_t, void* context) {
    auto* file = static_cast<SpssFile*>(context);
    if (obs + 1LL > file->casesread) file->casesread = obs + 1LL;
    return READSTAT_HANDLER_OK;
}

// One value of the current case as text.
std::string spssvalueperson(const SpssVariable& variable, readstat_value_t value) {
    if (variable.text || readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING)
        return trimblanks(nonull(readstat_string_value(value)));
    if (readstat_value_is_system_missing(value)) return ".";
    // The print decimals only where they keep the value: 1.5 in an F8.0
    // column is a rating of 1.5, not 2.
    const std::string text = fixedkeepingvalue(readstat_double_value(value), variable.decimals);
    return text.empty() ? "." : text;
}

// Why a file that ReadStat could not open is refused: what its first bytes
// say it is, or ReadStat's reason.
std::string spssrefusal(const std::string& path, readstat_error_t result) {
    if (filekindof(filehead(path)) != FileKind::spssdata) return notpackagefile(path, "SPSS");
    if (result == READSTAT_ERROR_READ) return cutshort(path, "SPSS", "it ends inside its dictionary");
    const char* message = readstat_error_message(result);
    std::string reason = message != nullptr ? message : "error " + std::to_string(result);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] + 32);
    return unreadable(path, "SPSS", reason);
}

bool spssfileopen(KelinputState& s, SpssFile& file, std::string& refusal) {
    if (s.abort != 0) return false;
    s.sourcename = sourcenameof(s.datafile);
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_metadata_handler(parser, onmetadata);
    readstat_set_variable_handler(parser, onvariable);
    readstat_set_value_handler(parser, oncountvalue);
    const readstat_error_t result = readstat_parse_sav(parser, s.datafile.c_str(), &file);
    readstat_parser_free(parser);
    if (result != READSTAT_OK && !(result == READSTAT_ERROR_USER_ABORT && file.dictionaryread)) {
        refusal = spssrefusal(s.datafile, result);
        return false;
    }
    if (file.metavariables < 1) {
        refusal = unreadable(s.datafile, "SPSS", "it holds no variables");
        return false;
    }
    const long long cases = file.metacases >= 0 ? file.metacases : file.casesread;
    // ReadStat finds no case in some files of unknown count that hold cases,
    // so an unknown count read as none is not taken for an empty file.
    const bool nonefound = cases == 0 && file.metacases < 0;
    if (static_cast<long long>(file.variables.size()) != file.metavariables || cases > INT32_MAX || nonefound) {
        refusal = unreadable(s.datafile, "SPSS",
                             nonefound ? "its cases cannot be counted" : "its dictionary does not match its counts");
        return false;
    }
    s.variablecount = static_cast<std::int32_t>(file.metavariables);
    s.casecount = static_cast<std::int32_t>(cases);
    return true;
}

}  // namespace

void convertspssfile(KelinputState& s) {
    if (s.abort != 0) return;
    SpssFile file;
    file.s = &s;
    std::string refusal;
    if (!spssfileopen(s, file, refusal)) {
        // A file that is no SPSS data file, or one that cannot be read, is
        // named in one sentence.
        if (!refusal.empty()) fatalmessage(s, refusal);
        s.problem.clear();
        return;
    }
    writeoutputline(s, "; " + s.datafile + "\t" + s.sourcename + "\t" + s.idtext);
    writeoutputline(
        s, "; Cases:" + counttext(s.casecount) + "\tVariables:" + counttext(s.variablecount) + "\tDate: " + s.datetext);
    writeoutputline(s, joinfields(s.variablenames, true));
    writeoutputline(s, joinfields(file.labels, true));
    if (s.abort != 0) return;

    ReadstatRows rows;
    const readstat_error_t result = writereadstatrows(
        s, readstat_parse_sav, file.variables.size(),
        [&file](std::size_t index, readstat_value_t value) { return spssvalueperson(file.variables[index], value); },
        rows);
    if (rows.stopped || s.abort != 0) return;
    // A file that holds fewer cases than it says is not converted.
    if (result == READSTAT_ERROR_READ || result == READSTAT_ERROR_ROW_COUNT_MISMATCH ||
        (result == READSTAT_OK && !rows.damaged && rows.rowswritten != s.casecount)) {
        fatalmessage(s, cutshort(s.datafile, "SPSS",
                                 "it ends before the last of its " + std::to_string(s.casecount) + " cases"));
        return;
    }
    if (result != READSTAT_OK || rows.damaged) {
        const char* message = readstat_error_message(result);
        fatalmessage(s, unreadable(s.datafile, "SPSS",
                                   result != READSTAT_OK && message != nullptr
                                       ? "its case data are damaged (" + std::string(message) + ")"
                                       : "its case data are damaged"));
        return;
    }
    s.converted = true;
}

}  // namespace kelvor::kelinput
