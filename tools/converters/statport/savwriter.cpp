/*
 * Passes variables and case values to ReadStat, which encodes them and hands the finished bytes
 * back through savwrite to the stdio file. Variables are addressed by the order in which they were
 * accepted, so variables_ and widths_ grow together. They must all be added, formatted and
 * labelled before the header is committed. The first value set in a case begins its row, and
 * commitcase ends it. A failed write is remembered until close, which reports it even if ReadStat
 * does not.
 */
#include "tools/converters/statport/savwriter.h"

#include <cerrno>
#include <readstat.h>

#include "common/textutil.h"
#include "common/utf8text.h"
#include "tools/converters/statport/statporttext.h"

namespace kelvor::statport {

// ReadStat takes any return other than length as a failed write. Only the first failure stores
// errno, so a later one cannot hide the original cause.
long savwrite(const void* data, std::size_t length, void* context) {
    auto* self = static_cast<SavWriter*>(context);
    if (std::fwrite(data, 1, length, self->file_) != length) {
        if (!self->writefailed_) self->systemerror_ = errno;
        self->writefailed_ = true;
        return -1;
    }
    return static_cast<long>(length);
}

namespace {

ssize_t datawriter(const void* data, size_t length, void* context) { return savwrite(data, length, context); }

// The longest text an SPSS variable holds.
constexpr double kWidestText = 32767;

// 0 or the ReadStat number for what is wrong with a variable name. A name
// already taken counts as reserved: ReadStat has no number of its own for it.
int namefault(const std::string& name, const std::set<std::string>& taken) {
    // Compared with the name in capitals, so "and" is refused just like "AND".
    static const char* const reserved[] = {"ALL", "AND", "BY",  "EQ", "GE", "GT",  "LE",
                                           "LT",  "NE",  "NOT", "OR", "TO", "WITH"};
    if (name.empty()) return READSTAT_ERROR_NAME_IS_ZERO_LENGTH;
    if (name.size() > 64) return READSTAT_ERROR_NAME_IS_TOO_LONG;
    const char first = name[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '@' || first == '#' ||
          first == '$'))
        return READSTAT_ERROR_NAME_BEGINS_WITH_ILLEGAL_CHARACTER;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        std::string("._@#$").find(c) != std::string::npos;
        if (!ok) return READSTAT_ERROR_NAME_CONTAINS_ILLEGAL_CHARACTER;
    }
    // A period is allowed inside a name but not at its end: "a.b" passes, "ab." does not.
    if (name.back() == '.') return READSTAT_ERROR_NAME_CONTAINS_ILLEGAL_CHARACTER;
    const std::string upper = asciiupper(name);
    for (const char* word : reserved)
        if (upper == word) return READSTAT_ERROR_NAME_IS_RESERVED_WORD;
    if (taken.count(upper) != 0) return READSTAT_ERROR_NAME_IS_RESERVED_WORD;
    return 0;
}

}  // namespace

// Also cleans up after a run that stopped early. After close only the writer is left to free,
// since file_ is null by then.
SavWriter::~SavWriter() {
    if (writer_ != nullptr) readstat_writer_free(writer_);
    if (file_ != nullptr) std::fclose(file_);
}

int SavWriter::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        systemerror_ = errno;
        return READSTAT_ERROR_OPEN;
    }
    writer_ = readstat_writer_init();
    if (writer_ == nullptr) return READSTAT_ERROR_MALLOC;
    return readstat_set_data_writer(writer_, datawriter);
}

int SavWriter::setcompression() { return readstat_writer_set_compression(writer_, READSTAT_COMPRESS_ROWS); }

void SavWriter::setfilelabel(const std::string& label) {
    readstat_writer_set_file_label(writer_, rtrimblanks(utf8prefix(label, 64)).c_str());
}

// A refused name leaves variables_, widths_ and taken_ untouched, so the caller can try another
// name for the same index. After "Age", the name "AGE" is refused because both are kept as "AGE".
// A width below 1 gives a numeric variable.
int SavWriter::addvariable(const std::string& name, double width) {
    if (const int fault = namefault(name, taken_); fault != 0) return fault;
    if (width > kWidestText) return READSTAT_ERROR_STRING_VALUE_IS_TOO_LONG;
    const int bytes = width >= 1 ? static_cast<int>(width) : 0;
    readstat_variable_t* v = readstat_add_variable(
        writer_, name.c_str(), bytes > 0 ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE, static_cast<size_t>(bytes));
    if (v == nullptr) return READSTAT_ERROR_MALLOC;
    variables_.push_back(v);
    widths_.push_back(bytes);
    taken_.insert(asciiupper(name));
    return 0;
}

void SavWriter::setformat(int index, double width, double decimals) {
    const int d = decimals < 0 ? 0 : decimals > 16 ? 16 : static_cast<int>(decimals);
    // The width leaves room for a digit and the point beside the decimals: width 8 with 10
    // decimals becomes F12.10, and width 50 with none becomes F40.0.
    const int w = width < d + 2 ? d + 2 : width > 40 ? 40 : static_cast<int>(width);
    readstat_variable_set_format(variables_[index], ("F" + std::to_string(w) + "." + std::to_string(d)).c_str());
}

void SavWriter::setlabel(int index, const std::string& label) {
    readstat_variable_set_label(variables_[index], label.c_str());
}

// Passing this as the context is what lets savwrite find the file. ReadStat checks the number of
// rows against cases when writing ends.
int SavWriter::commitheader(long cases) { return readstat_begin_writing_sav(writer_, this, cases); }

int SavWriter::begincase() {
    if (incase_) return 0;
    incase_ = true;
    return readstat_begin_row(writer_);
}

int SavWriter::settext(int index, const std::string& value) {
    if (const int rc = begincase(); rc != 0) return rc;
    // Cut to the declared width, because ReadStat refuses a longer value.
    return readstat_insert_string_value(writer_, variables_[index], utf8prefix(value, widths_[index]).c_str());
}

int SavWriter::setnumber(int index, double value) {
    if (const int rc = begincase(); rc != 0) return rc;
    return readstat_insert_double_value(writer_, variables_[index], value);
}

int SavWriter::setmissing(int index) {
    if (const int rc = begincase(); rc != 0) return rc;
    return readstat_insert_missing_value(writer_, variables_[index]);
}

int SavWriter::commitcase() {
    // Begins the row if no value was set, so that an empty case still counts.
    if (const int rc = begincase(); rc != 0) return rc;
    incase_ = false;
    return readstat_end_row(writer_);
}

int SavWriter::close() {
    // Ending may still write data, so it comes before the flush. An error from ReadStat takes
    // precedence over the general write error.
    int rc = readstat_end_writing(writer_);
    if (std::fflush(file_) != 0 || writefailed_) {
        if (systemerror_ == 0) systemerror_ = errno;
        rc = rc != 0 ? rc : READSTAT_ERROR_WRITE;
    }
    if (std::fclose(file_) != 0 && rc == 0) {
        if (systemerror_ == 0) systemerror_ = errno;
        rc = READSTAT_ERROR_WRITE;
    }
    // fclose releases the stream even when it fails, so the destructor must not close it again.
    file_ = nullptr;
    return rc;
}

}  // namespace kelvor::statport
