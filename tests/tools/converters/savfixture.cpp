/*
 * Writes small SPSS data files from a description in memory and reads such files back as text,
 * both through ReadStat, so that tests can compare cells as strings. Writing streams the bytes
 * through a callback into a C file. Reading passes one result object as context to three handlers,
 * which ReadStat calls for the metadata, then the variables, then the values; the value handler
 * relies on the names already gathered. The case count in the header can be overwritten afterwards
 * in a finished file.
 */
#include "tests/tools/converters/savfixture.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <readstat.h>
#include <stdexcept>

namespace kelvor::test {

namespace {

// With an element size of 1 fwrite returns bytes, so ReadStat sees a short write as a count below
// the length.
ssize_t filewriter(const void* data, size_t length, void* context) {
    return static_cast<ssize_t>(std::fwrite(data, 1, length, static_cast<std::FILE*>(context)));
}

std::string shortest(double value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

int onmetadata(readstat_metadata_t* metadata, void* context) {
    auto* read = static_cast<SavRead*>(context);
    const char* label = readstat_get_file_label(metadata);
    read->filelabel = label != nullptr ? label : "";
    read->compressed = readstat_get_compression(metadata) == READSTAT_COMPRESS_ROWS;
    // This is the count the file declares, taken before any row is read; it may differ from the
    // number of rows collected.
    read->casecount = readstat_get_row_count(metadata);
    return READSTAT_HANDLER_OK;
}

// The three lists grow together, so one index describes the same variable in each. An absent
// format or label becomes an empty string.
int onvariable(int, readstat_variable_t* v, const char*, void* context) {
    auto* read = static_cast<SavRead*>(context);
    const char* format = readstat_variable_get_format(v);
    const char* label = readstat_variable_get_label(v);
    read->names.push_back(readstat_variable_get_name(v));
    read->formats.push_back(format != nullptr ? format : "");
    read->labels.push_back(label != nullptr ? label : "");
    return READSTAT_HANDLER_OK;
}

int onvalue(int obs, readstat_variable_t* v, readstat_value_t value, void* context) {
    auto* read = static_cast<SavRead*>(context);
    // Observations count from 0: the first value of row 0 grows the list to one row, with an empty
    // cell for each variable.
    if (static_cast<int>(read->rows.size()) <= obs)
        read->rows.resize(obs + 1, std::vector<std::string>(read->names.size()));
    std::string& cell = read->rows[obs][readstat_variable_get_index(v)];
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
        const char* text = readstat_string_value(value);
        cell = text != nullptr ? text : "";
    } else {
        // The word keeps a missing number apart from an empty string cell.
        cell = readstat_value_is_system_missing(value) ? "SYSMIS" : shortest(readstat_double_value(value));
    }
    return READSTAT_HANDLER_OK;
}

}  // namespace

// A column width above 0 makes a string variable, and 0 a numeric one. Throws when the file cannot
// be opened or ReadStat reports an error.
void writesav(const std::string& path, const SavFile& file) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot write " + path);
    readstat_writer_t* writer = readstat_writer_init();
    readstat_set_data_writer(writer, filewriter);
    readstat_writer_set_file_label(writer, file.filelabel.c_str());
    if (file.compressed) readstat_writer_set_compression(writer, READSTAT_COMPRESS_ROWS);
    std::vector<readstat_variable_t*> variables;
    for (const SavColumn& c : file.columns) {
        readstat_variable_t* v = readstat_add_variable(
            writer, c.name.c_str(), c.width > 0 ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE, c.width);
        if (!c.format.empty()) readstat_variable_set_format(v, c.format.c_str());
        if (!c.label.empty()) readstat_variable_set_label(v, c.label.c_str());
        variables.push_back(v);
    }
    // The columns must all be added by now, and the row count is given up front because it goes
    // into the header.
    readstat_error_t rc = readstat_begin_writing_sav(writer, out, static_cast<long>(file.rows.size()));
    for (const auto& row : file.rows) {
        // An error from the start or from the previous row ends the loop, but the cleanup below
        // still runs.
        if (rc != READSTAT_OK) break;
        readstat_begin_row(writer);
        for (std::size_t i = 0; i < variables.size(); ++i) {
            // Short rows are filled up: with three columns, a row of two cells leaves the third
            // empty, which is stored as missing if numeric. Cells beyond the columns are ignored.
            const std::string& cell = i < row.size() ? row[i] : std::string();
            if (file.columns[i].width > 0)
                readstat_insert_string_value(writer, variables[i], cell.c_str());
            else if (cell.empty())
                readstat_insert_missing_value(writer, variables[i]);
            else
                readstat_insert_double_value(writer, variables[i], std::stod(cell));
        }
        rc = readstat_end_row(writer);
    }
    if (rc == READSTAT_OK) rc = readstat_end_writing(writer);
    readstat_writer_free(writer);
    std::fclose(out);
    // Thrown only after the writer is freed and the file closed.
    if (rc != READSTAT_OK) throw std::runtime_error("ReadStat could not write " + path);
}

// A failed parse does not throw: the code is kept in the result, along with whatever the handlers
// gathered before it.
SavRead readsav(const std::string& path) {
    SavRead read;
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_metadata_handler(parser, onmetadata);
    readstat_set_variable_handler(parser, onvariable);
    readstat_set_value_handler(parser, onvalue);
    read.error = readstat_parse_sav(parser, path.c_str(), &read);
    readstat_parser_free(parser);
    return read;
}

void setsavcasecount(const std::string& path, int count) {
    // The header: record type (4), product (60), layout code, case size,
    // compression, weight index, then the case count, little-endian.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // 4 + 60 + 4 fields of 4 bytes = 80. Opening for both reading and writing keeps the rest of
    // the file.
    file.seekp(80);
    // Unsigned shifts give the bytes for negative counts too: 300 becomes 44, 1, 0, 0 and -1
    // becomes four bytes of 255.
    const unsigned u = static_cast<unsigned>(count);
    const char bytes[4] = {static_cast<char>(u & 255), static_cast<char>((u >> 8) & 255),
                           static_cast<char>((u >> 16) & 255), static_cast<char>((u >> 24) & 255)};
    file.write(bytes, 4);
}

}  // namespace kelvor::test
