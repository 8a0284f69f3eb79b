// The Stata reader: our own parser of the binary .dta layouts with the
// format bytes 105 to 117 and of the tagged layout of Stata 13 (format 117,
// "<stata_dta>"; later releases are refused with advice), in either byte
// order. The file is read front to back once; every count and
// length is checked against the file's size before it is used, so a damaged
// file ends the reading instead of running past its end.
#include "tools/converters/kelinput/tabstata.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "common/filekind.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/utf8text.h"
#include "tools/converters/kelinput/messages.h"
#include "tools/converters/kelinput/output.h"
#include "tools/converters/kelinput/readers.h"
#include "tools/converters/kelinput/refusal.h"

namespace kelvor::kelinput {

namespace {

// Run-time error numbers of the error-label texts.

// Numbers read from a format are bounded, so a damaged format cannot ask
// for a picture of millions of characters.
constexpr double kLargestPictureNumber = 300;

// The leading number of a text, as the display formats write it: blanks,
// a sign, digits and one point; reading stops at anything else.
double leadingvalue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            number += c;
        else if (c == '.' && !point) {
            point = true;
            number += c;
        } else
            break;
    }
    double value = 0;
    const char* first = number.c_str();
    if (!number.empty() && number[0] == '+') ++first;
    std::from_chars(first, number.c_str() + number.size(), value);
    return value;
}

// Made positive and rounded to a whole number (halves to even), bounded.
int wholepositive(double value) {
    const double v = std::nearbyint(std::fabs(value));
    return static_cast<int>(v > kLargestPictureNumber ? kLargestPictureNumber : v);
}

// A fixed-point decimal text rounded to `decimals` places, halves away from zero.
std::string rounddecimal(std::string text, int decimals) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    const std::size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    const std::size_t d = static_cast<std::size_t>(decimals);
    if (fraction.size() > d) {
        const bool up = fraction[d] >= '5';
        fraction.resize(d);
        if (up) {
            std::string digits = whole + fraction;
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0)
                digits.insert(0, "1");
            else
                ++digits[i - 1];
            whole = digits.substr(0, digits.size() - d);
            fraction = digits.substr(digits.size() - d);
        }
    } else {
        fraction.append(d - fraction.size(), '0');
    }
    if (whole.empty()) whole = "0";
    std::string result = decimals > 0 ? whole + "." + fraction : whole;
    // A value that rounds to zero has no sign.
    if (negative && result.find_first_not_of("0.") != std::string::npos) result.insert(0, "-");
    return result;
}

int picturedecimals(const std::string& picture) {
    const std::size_t dot = picture.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(picture.size() - dot - 1);
}

template <typename Number>
std::string numberbypicture(Number value, const std::string& picture) {
    if (!std::isfinite(value)) return ".";
    char text[400];  // the shortest fixed form of any double fits
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return ".";
    return rounddecimal(std::string(text, result.ptr), picturedecimals(picture));
}

std::string missingcode(int code) {
    if (code < 128) return std::string(".") + static_cast<char>(code);
    return "." + cp1252toutf8(std::string(1, static_cast<char>(code)));
}

// A number in a general format (%9.0g, Stata's default for float and
// double): the shortest text that reads back to the stored value, in the
// stored precision, without an exponent.
template <typename Number>
std::string shortesttext(Number value) {
    const std::string text = shortestfixed(value);
    return text.empty() ? "." : text;
}

// A display format whose type letter is g: "%9.0g", "%-10.0gc", "%g".
bool generalformat(const std::string& format) {
    std::size_t i = !format.empty() && format[0] == '%' ? 1 : 0;
    while (i < format.size() && ((format[i] >= '0' && format[i] <= '9') || format[i] == '.' || format[i] == ',' ||
                                 format[i] == '-' || format[i] == '~'))
        ++i;
    return i < format.size() && (format[i] == 'g' || format[i] == 'G');
}

// Text of a Stata file: as UTF-8 when its bytes are well-formed UTF-8 (as
// R and Stata 14 write them), else as code page 1252.
std::string statatext(const char* bytes, int width) {
    if (width <= 0) return {};  // a text variable of no bytes: a row may hold none at all
    const void* zero = std::memchr(bytes, 0, static_cast<std::size_t>(width));
    const std::size_t n = zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes)
                                          : static_cast<std::size_t>(width);
    return utf8orcp1252(std::string_view(bytes, n));
}

enum class StataType { byte, integer, longint, floating, doubling, text, longtext };

struct StataVariable {
    StataType type = StataType::text;
    int width = 0;
    std::string picture;
    bool general = false;  // a g format: the shortest text of the value
};

struct StataFile {
    std::FILE* file = nullptr;
    long long size = 0;
    long long position = 0;
    int format = 0;
    bool tagged = false;  // the layout of "<stata_dta>" tags
    bool bigendian = false;
    std::string version;
    std::vector<StataVariable> variables;
    std::vector<std::string> labelnames, labels;
    long long recordwidth = 0;
    // Format 117: where the long texts (strL) start, and those read.
    long long strlsposition = 0;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> longtexts;
    // The current observation: its bytes, and one text per variable (its
    // value or missing code).
    std::vector<unsigned char> record;
    std::vector<std::string> values;

    ~StataFile() { close(); }
    void close() {
        if (file != nullptr) std::fclose(file);
        file = nullptr;
    }
    // Reads n bytes at the position; false when the file ends before them.
    bool read(void* buffer, long long n) {
        if (n < 0 || n > size - position) return false;
        if (n > 0 && std::fread(buffer, 1, static_cast<std::size_t>(n), file) != static_cast<std::size_t>(n))
            return false;
        position += n;
        return true;
    }
    bool seek(long long at) {
        if (at < 0 || at > size) return false;
        if (::fseeko(file, static_cast<off_t>(at), SEEK_SET) != 0) return false;
        position = at;
        return true;
    }
    bool skip(long long n) { return n >= 0 && n <= size - position && seek(position + n); }
    // The exact text at the position (a tag of the tagged layout).
    bool expect(const std::string& tag) {
        std::string bytes(tag.size(), '\0');
        return read(bytes.data(), static_cast<long long>(bytes.size())) && bytes == tag;
    }
    // Multi-byte numbers in the file's byte order.
    std::uint64_t number(const unsigned char* bytes, int width) const {
        std::uint64_t v = 0;
        for (int k = 0; k < width; ++k) {
            const int at = bigendian ? k : width - 1 - k;
            v = (v << 8) | bytes[at];
        }
        return v;
    }
    bool readnumber(int width, std::uint64_t& value) {
        unsigned char bytes[8];
        if (!read(bytes, width)) return false;
        value = number(bytes, width);
        return true;
    }
    // The bytes of a value least significant first, as the missing tests take them.
    void leastfirst(const unsigned char* bytes, unsigned char* out, int width) const {
        for (int k = 0; k < width; ++k) out[k] = bigendian ? bytes[width - 1 - k] : bytes[k];
    }
};

// Fixed-width text fields, each up to its first zero byte.
bool fillarray(StataFile& f, std::vector<std::string>& list, int count, int width) {
    // Taken only once the file holds them: a count that claims more ends here.
    if (static_cast<long long>(count) * width > f.size - f.position) return false;
    std::vector<char> bytes(static_cast<std::size_t>(count) * static_cast<std::size_t>(width));
    if (!f.read(bytes.data(), static_cast<long long>(bytes.size()))) return false;
    list.assign(static_cast<std::size_t>(count), std::string());
    for (int i = 0; i < count; ++i)
        list[static_cast<std::size_t>(i)] = statatext(bytes.data() + static_cast<std::size_t>(i) * width, width);
    return true;
}

std::string versiontext(int format) {
    switch (format) {
        case 105: return "5";
        case 108: return "6";
        case 110: return "7";
        case 111: return "7SE";
        case 113: return "8 or 9";
        case 114: return "10";
        case 115: return "12";
        case 117: return "13";
        default: return "Unknown";
    }
}

void statafailure(KelinputState& s, const char* label, int line, int error, const std::string& description) {
    fatalmessage(s, errorlabel(label, line, error, description));
}

// A damaged or cut-off file, said in one line that names it and tells how
// to save it again.
void damagedfile(KelinputState& s, const std::string& what) {
    fatalmessage(s, "The Stata file " + s.datafile + " is damaged: " + what + ". " + saveagain("STATA"));
}

// 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st ...
std::string ordinal(long long n) {
    const long long tens = n % 100, ones = n % 10;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : ones == 1              ? "st"
                         : ones == 2              ? "nd"
                         : ones == 3              ? "rd"
                                                  : "th";
    return std::to_string(n) + suffix;
}

// Sets a variable's type and value width from its code; false for a code
// that names no type.
bool typeofcode(StataFile& f, int code, StataVariable& v) {
    if (f.tagged) {
        switch (code) {
            case 65530: v = {StataType::byte, 1, "", false}; return true;
            case 65529: v = {StataType::integer, 2, "", false}; return true;
            case 65528: v = {StataType::longint, 4, "", false}; return true;
            case 65527: v = {StataType::floating, 4, "", false}; return true;
            case 65526: v = {StataType::doubling, 8, "", false}; return true;
            case 32768: v = {StataType::longtext, 8, "", false}; return true;
            default: v = {StataType::text, code, "", false}; return code >= 1 && code <= 2045;
        }
    }
    const bool letters = f.format <= 110;
    const int b = letters ? 'b' : 251, in = letters ? 'i' : 252, l = letters ? 'l' : 253, fl = letters ? 'f' : 254,
              d = letters ? 'd' : 255;
    if (code == b)
        v = {StataType::byte, 1, "", false};
    else if (code == in)
        v = {StataType::integer, 2, "", false};
    else if (code == l)
        v = {StataType::longint, 4, "", false};
    else if (code == fl)
        v = {StataType::floating, 4, "", false};
    else if (code == d)
        v = {StataType::doubling, 8, "", false};
    else
        v = {StataType::text, letters ? code - 127 : code, "", false};
    // Every variable takes at least one byte of a row: a text of none would
    // let a damaged file claim any number of rows without holding them.
    return !(v.type == StataType::text && v.width < 1);
}

// The types from their codes, and the record's width. False after a message.
bool settypes(KelinputState& s, StataFile& f, const std::vector<int>& codes) {
    f.variables.assign(codes.size(), StataVariable());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (!typeofcode(f, codes[i], f.variables[i])) {
            // Bad input, not our failure: said as a damaged file.
            damagedfile(s, "variable " + std::to_string(i + 1) + " has no known type");
            return false;
        }
        f.recordwidth += f.variables[i].width;
    }
    return true;
}

// The display formats turned into pictures.
void setpictures(StataFile& f, const std::vector<std::string>& formats) {
    for (std::size_t i = 0; i < f.variables.size(); ++i) {
        formatpicture(formats[i], f.variables[i].picture);
        f.variables[i].general = generalformat(formats[i]);
    }
}

constexpr const char* kLaterReleases =
    "STATA 14 and later not supported.\rIn STATA:\r. saveold filename13, version(13)\r"
    "then in Kelvor: Data=filename13.dta";

// One counted text of the tagged header: its length in `lengthwidth` bytes.
bool countedtext(StataFile& f, int lengthwidth, std::string& text) {
    std::uint64_t n = 0;
    if (!f.readnumber(lengthwidth, n)) return false;
    std::string bytes(static_cast<std::size_t>(n), '\0');
    if (!f.read(bytes.data(), static_cast<long long>(n))) return false;
    text = statatext(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

// The long texts (strL) of format 117, read once before the observations:
// "GSO", v and o (4 bytes each), a type byte, a 4-byte length, the bytes.
bool readlongtexts(StataFile& f) {
    const long long data = f.position;
    if (!f.seek(f.strlsposition) || !f.expect("<strls>")) return false;
    for (;;) {
        char tag[3];
        if (!f.read(tag, 3)) return false;
        if (std::string(tag, 3) == "</s") return f.expect("trls>") && f.seek(data);
        if (std::string(tag, 3) != "GSO") return false;
        std::uint64_t v = 0, o = 0, length = 0;
        unsigned char type = 0;
        if (!f.readnumber(4, v) || !f.readnumber(4, o) || !f.read(&type, 1) || !f.readnumber(4, length)) return false;
        if (static_cast<long long>(length) > f.size - f.position) return false;
        std::string bytes(static_cast<std::size_t>(length), '\0');
        if (!f.read(bytes.data(), static_cast<long long>(length))) return false;
        f.longtexts[{v, o}] = statatext(bytes.data(), static_cast<int>(bytes.size()));
    }
}

// The tagged layout from its "<": format 117 (Stata 13) is read; the later
// releases are refused with advice. False ends the conversion.
bool taggedopen(KelinputState& s, StataFile& f) {
    std::string release(3, '\0');
    if (!f.expect("stata_dta><header><release>") || !f.read(release.data(), 3)) {
        fatalmessage(s, notpackagefile(s.datafile, "STATA"));
        return false;
    }
    if (release != "117") {
        fatalmessage(s, "The Stata file " + s.datafile + ": " + kLaterReleases);
        return false;
    }
    f.format = 117;
    f.tagged = true;
    f.version = versiontext(f.format);
    std::string order(3, '\0');
    if (!f.expect("</release><byteorder>") || !f.read(order.data(), 3) || (order != "MSF" && order != "LSF")) {
        damagedfile(s, "its header has no byte order");
        return false;
    }
    f.bigendian = order == "MSF";
    std::uint64_t nvar = 0, nobs = 0;
    std::string datalabel, timestamp;
    if (!f.expect("</byteorder><K>") || !f.readnumber(2, nvar) || !f.expect("</K><N>") || !f.readnumber(4, nobs) ||
        !f.expect("</N><label>") || !countedtext(f, 1, datalabel) || !f.expect("</label><timestamp>") ||
        !countedtext(f, 1, timestamp) || !f.expect("</timestamp></header><map>")) {
        damagedfile(s, "its header is cut off");
        return false;
    }
    s.idtext = timestamp.empty() ? datalabel : datalabel + " : " + timestamp;
    unsigned char map[14 * 8];
    if (!f.read(map, sizeof map) || !f.expect("</map>")) {
        damagedfile(s, "its map is cut off");
        return false;
    }
    f.strlsposition = static_cast<long long>(f.number(map + 10 * 8, 8) & 0x7FFFFFFFFFFFFFFFULL);
    const int n = static_cast<std::int16_t>(nvar);
    if (n < 1) {
        fatalmessage(s, unreadable(s.datafile, "STATA", "it defines no variables"));
        f.close();
        return false;
    }
    s.variablecount = n;
    s.casecount = static_cast<std::int32_t>(nobs);
    std::vector<int> codes(static_cast<std::size_t>(n));
    std::vector<std::string> formats;
    bool ok = f.expect("<variable_types>");
    for (int i = 0; ok && i < n; ++i) {
        std::uint64_t code = 0;
        ok = f.readnumber(2, code);
        codes[static_cast<std::size_t>(i)] = static_cast<int>(code);
    }
    ok = ok && f.expect("</variable_types>");
    if (!ok) {
        damagedfile(s, "its variable types are cut off");
        return false;
    }
    if (!settypes(s, f, codes)) return false;
    if (!f.expect("<varnames>") || !fillarray(f, s.variablenames, n, 33) || !f.expect("</varnames><sortlist>") ||
        !f.skip(2LL * (n + 1)) || !f.expect("</sortlist><formats>") || !fillarray(f, formats, n, 49) ||
        !f.expect("</formats><value_label_names>") || !fillarray(f, f.labelnames, n, 33) ||
        !f.expect("</value_label_names><variable_labels>") || !fillarray(f, f.labels, n, 81) ||
        !f.expect("</variable_labels><characteristics>")) {
        damagedfile(s, "its variable descriptions are cut off");
        return false;
    }
    setpictures(f, formats);
    // Characteristics: "<ch>", a 4-byte length and that many bytes, "</ch>".
    for (;;) {
        char tag[4];
        if (!f.read(tag, 4)) break;
        if (std::string(tag, 4) != "<ch>") {
            if (std::string(tag, 4) == "</ch" && f.expect("aracteristics><data>")) {
                bool longtexts = false;
                for (const StataVariable& v : f.variables) longtexts = longtexts || v.type == StataType::longtext;
                if (longtexts && !readlongtexts(f)) {
                    damagedfile(s, "its long texts (strL) are cut off");
                    return false;
                }
                f.values.assign(static_cast<std::size_t>(n), std::string());
                return true;
            }
            break;
        }
        std::uint64_t length = 0;
        if (!f.readnumber(4, length) || !f.skip(static_cast<long long>(length)) || !f.expect("</ch>")) break;
    }
    damagedfile(s, "its characteristics are cut off");
    return false;
}

// A file whose second byte is no byte order (1 or 2) is not taken for a
// damaged Stata file: the message says so, and what its first bytes show it to be.
void notstatafile(KelinputState& s) { fatalmessage(s, notpackagefile(s.datafile, "STATA")); }

// The header and the sections up to the first observation. False ends the
// conversion: after a message, or with the problem text set.
bool statafileopen(KelinputState& s, StataFile& f) {
    if (s.abort != 0) return false;
    const char* label = "Statafileopen. Line:";
    s.sourcename = sourcenameof(s.datafile);
    f.file = std::fopen(s.datafile.c_str(), "rb");
    struct stat info {};
    if (f.file == nullptr || ::fstat(::fileno(f.file), &info) != 0) {
        statafailure(s, label, 20, errno, std::strerror(errno));
        return false;
    }
    f.size = info.st_size;
    unsigned char first = 0;
    if (!f.read(&first, 1)) {
        notstatafile(s);
        return false;
    }
    if (first == '<') return taggedopen(s, f);
    // The byte order follows the format byte; a file cut off before it is
    // told as cut off below.
    unsigned char order = 0;
    if (f.read(&order, 1) && ((order != 1 && order != 2) || !f.seek(1))) {
        notstatafile(s);
        return false;
    }
    f.format = first;
    const int labelwidth = f.format == 105 ? 32 : 81;
    unsigned char header[109] = {};
    header[0] = first;
    if (!f.read(header + 1, 10 + labelwidth + 18 - 1)) {
        damagedfile(s, "its header is cut off");
        return false;
    }
    f.bigendian = header[1] == 1;
    f.version = versiontext(f.format);
    const std::string datalabel = statatext(reinterpret_cast<const char*>(header + 10), labelwidth);
    const std::string timestamp = statatext(reinterpret_cast<const char*>(header + 10 + labelwidth), 18);
    s.idtext = timestamp.empty() ? datalabel : datalabel + " : " + timestamp;
    const auto nvar = static_cast<std::int16_t>(f.number(header + 4, 2));
    const auto nobs = static_cast<std::int32_t>(f.number(header + 6, 4));
    if (nvar < 1) {
        fatalmessage(s, unreadable(s.datafile, "STATA", "it defines no variables"));
        f.close();
        return false;
    }
    s.variablecount = nvar;
    s.casecount = nobs;

    std::vector<unsigned char> types(static_cast<std::size_t>(nvar));
    if (!f.read(types.data(), nvar)) {
        damagedfile(s, "its variable types are cut off");
        return false;
    }
    if (!settypes(s, f, std::vector<int>(types.begin(), types.end()))) return false;
    const int namewidth = f.format < 110 ? 9 : 33;
    std::vector<std::string> formats;
    if (!fillarray(f, s.variablenames, nvar, namewidth) || !f.skip(2LL * (nvar + 1)) ||
        !fillarray(f, formats, nvar, f.format < 114 ? 12 : 49) || !fillarray(f, f.labelnames, nvar, namewidth) ||
        !fillarray(f, f.labels, nvar, f.format <= 105 ? 32 : 81)) {
        damagedfile(s, "its variable descriptions are cut off");
        return false;
    }
    setpictures(f, formats);
    // Expansion fields: skipped up to the field whose type and length are 0.
    // Every field takes at least 3 bytes, so the run ends by the file's end.
    const int lengthwidth = f.format >= 110 ? 4 : 2;
    for (;;) {
        unsigned char field[5];
        if (!f.read(field, 1 + lengthwidth)) {
            damagedfile(s, "its expansion fields are cut off");
            return false;
        }
        const long long length = lengthwidth == 2 ? static_cast<std::int16_t>(f.number(field + 1, 2))
                                                  : static_cast<std::int32_t>(f.number(field + 1, 4));
        if (field[0] == 0 && length == 0) break;
        if (length < 0) {
            damagedfile(s, "an expansion field has a negative length");
            return false;
        }
        if (!f.skip(length)) {
            damagedfile(s, "its expansion fields are cut off");
            return false;
        }
    }
    f.values.assign(static_cast<std::size_t>(nvar), std::string());
    return true;
}

// The next observation (counted from 1) into the value texts; false after a message.
bool readstatadata(KelinputState& s, StataFile& f, long long observation) {
    if (s.abort != 0) return false;
    // The buffer is made only once the file holds a whole record.
    std::vector<unsigned char>& record = f.record;
    const bool whole = f.recordwidth <= f.size - f.position;
    if (whole) record.resize(static_cast<std::size_t>(f.recordwidth));
    if (!whole || !f.read(record.data(), f.recordwidth)) {
        damagedfile(s, "the file ends before its " + ordinal(observation) + " observation");
        return false;
    }
    // Before format 113 only the largest value of each integer type is missing.
    const bool extended = f.format >= 113;
    const unsigned char* at = record.data();
    for (std::size_t i = 0; i < f.variables.size(); ++i) {
        const StataVariable& v = f.variables[i];
        std::string& text = f.values[i];
        switch (v.type) {
            case StataType::byte: {
                const int raw = at[0];
                if (extended && raw >= 101 && raw <= 127)
                    text = raw == 101 ? "." : missingcode(raw - 5);
                else if (!extended && raw == 127)
                    text = ".";
                else
                    text = std::to_string(raw >= 128 ? raw - 256 : raw);
                break;
            }
            case StataType::integer: {
                const auto value = static_cast<std::int16_t>(f.number(at, 2));
                if (extended && value > 32740)
                    text = value == 32741 ? "." : missingcode(value - 32645);
                else if (!extended && value == 32767)
                    text = ".";
                else
                    text = std::to_string(value);
                break;
            }
            case StataType::longint: {
                const auto value = static_cast<std::int32_t>(f.number(at, 4));
                if (extended && value > 2147483620)
                    text = value == 2147483621 ? "." : missingcode(value - 2147483525);
                else if (!extended && value == 2147483647)
                    text = ".";
                else
                    text = std::to_string(value);
                break;
            }
            case StataType::floating: {
                unsigned char bytes[4];
                f.leastfirst(at, bytes, 4);
                text.clear();
                if (!floatmissing(bytes, text)) {
                    damagedfile(s, "observation " + std::to_string(observation) +
                                       " holds a missing-value code Stata does not write");
                    return false;
                }
                if (text.empty()) {
                    float value = 0;
                    std::memcpy(&value, bytes, 4);
                    text = v.general ? shortesttext(value) : numberbypicture(value, v.picture);
                }
                break;
            }
            case StataType::doubling: {
                unsigned char bytes[8];
                f.leastfirst(at, bytes, 8);
                text.clear();
                if (!doublemissing(bytes, text)) {
                    damagedfile(s, "observation " + std::to_string(observation) +
                                       " holds a missing-value code Stata does not write");
                    return false;
                }
                if (text.empty()) {
                    double value = 0;
                    std::memcpy(&value, bytes, 8);
                    text = v.general ? shortesttext(value) : numberbypicture(value, v.picture);
                }
                break;
            }
            case StataType::text: text = trimblanks(statatext(reinterpret_cast<const char*>(at), v.width)); break;
            case StataType::longtext: {
                const auto found = f.longtexts.find({f.number(at, 4), f.number(at + 4, 4)});
                text = found == f.longtexts.end() ? std::string() : trimblanks(found->second);
                break;
            }
        }
        at += v.width;
    }
    return true;
}

}  // namespace

void formatpicture(const std::string& format, std::string& picture) {
    if (format.empty()) {
        picture = "############0.00";
        return;
    }
    std::size_t mark = format.find('.');
    if (mark == std::string::npos) mark = format.find(',');
    int decimals = 0;
    if (mark != std::string::npos)
        decimals = wholepositive(leadingvalue(format.substr(mark + 1)));
    else
        mark = format.size();
    int width = mark > 1 ? wholepositive(leadingvalue(format.substr(1, mark - 1))) : 0;
    if (decimals >= 1 && width < decimals + 2) width = decimals + 2;
    if (width == 0)
        picture = "############0";
    else if (decimals == 0)
        picture = std::string(static_cast<std::size_t>(width - 1), '#') + "0";
    else
        picture = std::string(static_cast<std::size_t>(width - 2 - decimals), '#') + "0." +
                  std::string(static_cast<std::size_t>(decimals), '0');
}

std::string picturetext(double value, const std::string& picture) { return numberbypicture(value, picture); }

bool floatmissing(const unsigned char bytes[4], std::string& code) {
    if (bytes[3] != 0x7F) return true;
    const int k = static_cast<int>(std::nearbyint(bytes[1] / 8.0));
    code = k == 0 ? "." : missingcode(96 + k);
    return true;
}

bool doublemissing(const unsigned char bytes[8], std::string& code) {
    if (bytes[7] != 0x7F || bytes[6] != 0xE0) return true;
    const int k = bytes[5];
    if (96 + k > 255) return false;
    code = k == 0 ? "." : missingcode(96 + k);
    return true;
}

void convertstatafile(KelinputState& s) {
    if (s.abort != 0) return;
    StataFile f;
    if (!statafileopen(s, f)) {
        f.close();
        // An opening problem ends the conversion without a message.
        s.problem.clear();
        return;
    }
    // A damaged part ends the reading with an empty output: rows read before
    // a cut are never taken for the whole file.
    writeoutputline(s, ";" + s.datafile + "\t" + s.sourcename + "\t" + s.idtext + "\tSTATA Version: " + f.version +
                           "\tCases:" + counttext(s.casecount) + "\tVariables:" + counttext(s.variablecount) +
                           "\tDate created or last modified: " + s.datetext);
    writeoutputline(s, joinfields(s.variablenames, true));
    writeoutputline(s, joinfields(f.labelnames, true));
    writeoutputline(s, joinfields(f.labels, true));
    for (std::int32_t obs = 0; obs < s.casecount && s.abort == 0; ++obs) {
        if (!readstatadata(s, f, obs + 1LL)) break;
        writeoutputline(s, joinfields(f.values, false));
    }
    f.close();
    s.converted = s.abort == 0;
}

}  // namespace kelvor::kelinput
