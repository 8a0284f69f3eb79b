// The SAS reader: a .sas7bdat data set through ReadStat's parser. A first
// pass reads the counts and the variables; a second writes one row per record.
#include <cmath>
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

struct SasFile {
    KelinputState* s = nullptr;
    std::vector<bool> text;  // per variable: a text type
    long long metavariables = -1;
    long long metacases = -1;
    bool dictionaryread = false;
};

int onmetadata(readstat_metadata_t* metadata, void* context) {
    auto* file = static_cast<SasFile*>(context);
    file->metacases = readstat_get_row_count(metadata);
    file->metavariables = readstat_get_var_count(metadata);
    return READSTAT_HANDLER_OK;
}

int onvariable(int, readstat_variable_t* variable, const char*, void* context) {
    auto* file = static_cast<SasFile*>(context);
    file->text.push_back(readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING);
    file->s->variablenames.push_back(nonull(readstat_variable_get_name(variable)));
    if (static_cast<long long>(file->text.size()) == file->metavariables) {
        file->dictionaryread = true;
        return READSTAT_HANDLER_ABORT;
    }
    return READSTAT_HANDLER_OK;
}

// A value as text: texts trimmed (a null text empty), a null number ".",
// other numbers in the suite's number text without its leading blank.
std::string sasvaluetext(bool text, readstat_value_t value) {
    if (text || readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING)
        return trimblanks(nonull(readstat_string_value(value)));
    if (readstat_value_is_system_missing(value) || readstat_value_is_tagged_missing(value)) return ".";
    const double number = readstat_double_value(value);
    if (!std::isfinite(number)) return ".";
    return trimblanks(numbertext(number));
}

// ReadStat's reason, starting in lower case to follow a colon.
std::string readstaterror(readstat_error_t code) {
    const char* text = readstat_error_message(code);
    std::string reason = text != nullptr ? text : "SAS data set error";
    if (reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] + 32);
    return reason;
}

bool sasfileopen(KelinputState& s, SasFile& file) {
    if (s.abort != 0) return false;
    s.sourcename = sourcenameof(s.datafile);
    // What is no SAS data set (a transport file, another package's file) is
    // named by what it is before ReadStat reads it.
    if (filekindof(filehead(s.datafile)) != FileKind::sasdataset) {
        fatalmessage(s, notpackagefile(s.datafile, "SAS"));
        return false;
    }
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_metadata_handler(parser, onmetadata);
    readstat_set_variable_handler(parser, onvariable);
    const readstat_error_t result = readstat_parse_sas7bdat(parser, s.datafile.c_str(), &file);
    readstat_parser_free(parser);
    if (result != READSTAT_OK && !(result == READSTAT_ERROR_USER_ABORT && file.dictionaryread)) {
        fatalmessage(s, result == READSTAT_ERROR_READ ? cutshort(s.datafile, "SAS", "it ends inside its header")
                                                      : unreadable(s.datafile, "SAS", readstaterror(result)));
        return false;
    }
    // Counts the file gives are checked before they size anything.
    if (file.metavariables < 0 || static_cast<long long>(file.text.size()) != file.metavariables ||
        file.metacases < 0 || file.metacases > INT32_MAX) {
        fatalmessage(s, unreadable(s.datafile, "SAS", "its counts of records and variables do not match"));
        return false;
    }
    s.variablecount = static_cast<std::int32_t>(file.metavariables);
    s.casecount = static_cast<std::int32_t>(file.metacases);
    return true;
}

}  // namespace

void convertsasfile(KelinputState& s) {
    if (s.abort != 0) return;
    SasFile file;
    file.s = &s;
    if (!sasfileopen(s, file)) return;
    // The lines written stay when a record cannot be read.
    s.keepoutput = true;
    writeoutputline(s, ";" + s.datafile + "\t" + s.sourcename + "\t" + s.idtext + "\tCases:" + counttext(s.casecount) +
                           "\tVariables:" + counttext(s.variablecount) +
                           "\tDate created or last modified: " + s.datetext);
    writeoutputline(s, joinfields(s.variablenames, true));
    if (s.abort != 0) return;
    if (s.casecount > 0 && s.variablecount > 0) {
        ReadstatRows rows;
        const readstat_error_t result = writereadstatrows(
            s, readstat_parse_sas7bdat, file.text.size(),
            [&file](std::size_t index, readstat_value_t value) { return sasvaluetext(file.text[index], value); }, rows);
        if (rows.stopped) return;
        if (result == READSTAT_ERROR_READ || result == READSTAT_ERROR_ROW_COUNT_MISMATCH ||
            (result == READSTAT_OK && !rows.damaged && rows.rowswritten != s.casecount)) {
            fatalmessage(s, cutshort(s.datafile, "SAS",
                                     "it ends before the last of its " + std::to_string(s.casecount) + " records"));
            return;
        }
        if (result != READSTAT_OK || rows.damaged) {
            const readstat_error_t code = result != READSTAT_OK ? result : READSTAT_ERROR_PARSE;
            fatalmessage(s, unreadable(s.datafile, "SAS", "its records are damaged (" + readstaterror(code) + ")"));
            return;
        }
    } else if (s.variablecount == 0) {
        // Records without variables are empty rows.
        for (std::int32_t r = 0; r < s.casecount && s.abort == 0; ++r) writeoutputline(s, "");
    }
    s.converted = s.abort == 0;
}

}  // namespace kelvor::kelinput
