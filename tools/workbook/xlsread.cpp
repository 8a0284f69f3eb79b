// .xls workbooks (BIFF8 in a compound file) through our own reader, and the
// choice between the two readers. Every record length, string length and
// cell position is checked against the bytes there are, so a damaged file
// ends in a message, never in a read outside the file. Formula cells give
// their stored results; one stored without a value (as xlwt writes them)
// is evaluated from its tokens when the evaluator knows them.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "common/utf8text.h"
#include "tools/workbook/chart.h"
#include "tools/workbook/compoundfile.h"
#include "tools/workbook/formula.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

namespace {

// Files larger than this are not read into memory.
constexpr std::size_t kLargestFile = std::size_t{1} << 31;

// Bytes past the end read as 0, and u16, u32 and f64 inherit this. Callers that must tell a
// missing value from a zero have to check the size first.
unsigned u8(const std::string& b, std::size_t at) { return at < b.size() ? static_cast<unsigned char>(b[at]) : 0; }
// The low byte comes first: 34 12 reads as 0x1234.
unsigned u16(const std::string& b, std::size_t at) { return u8(b, at) | u8(b, at + 1) << 8; }
std::uint32_t u32(const std::string& b, std::size_t at) {
    return u16(b, at) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}
double f64(const std::string& b, std::size_t at) {
    std::uint64_t bits = u32(b, at) | static_cast<std::uint64_t>(u32(b, at + 4)) << 32;
    double v = 0;
    // The bits are put together as an integer and then copied, which avoids a misaligned read from
    // the string.
    std::memcpy(&v, &bits, 8);
    return v;
}

// The data of one record and of the CONTINUE records after it, read as one
// run of bytes; a string's characters that cross into a CONTINUE record
// start there with a new option byte.
class Segments {
public:
    // Only a view is kept, so the bytes must outlive this object.
    void add(std::string_view data) { parts_.emplace_back(data); }
    bool more() const { return part_ < parts_.size() && at_ < parts_[part_].size(); }
    // Steps over used-up and empty parts before it reads, so a number may begin in one part and
    // end in the next.
    bool byte(unsigned& value) {
        while (part_ < parts_.size() && at_ >= parts_[part_].size()) next();
        if (part_ >= parts_.size()) return false;
        value = static_cast<unsigned char>(parts_[part_][at_++]);
        return true;
    }
    // Reads width bytes, at most 4, with the lowest first.
    bool number(int width, std::uint32_t& value) {
        value = 0;
        for (int k = 0; k < width; ++k) {
            unsigned b = 0;
            if (!byte(b)) return false;
            value |= static_cast<std::uint32_t>(b) << (8 * k);
        }
        return true;
    }
    // Goes byte by byte because the skipped stretch may cross several parts.
    bool skip(std::uint64_t n) {
        for (unsigned b = 0; n > 0; --n)
            if (!byte(b)) return false;
        return true;
    }
    // A unicode string: its count (8 or 16 bits), option byte, characters,
    // rich-text runs and extension, written as UTF-8.
    bool text(int countwidth, std::string& out) {
        out.clear();
        std::uint32_t count = 0, options = 0, runs = 0, extension = 0;
        if (!number(countwidth, count) || !number(1, options)) return false;
        // The optional counts stand before the characters and in this order, the run count first
        // and then the extension size. Both are needed at the end to find where the string stops.
        if ((options & 0x08) != 0 && !number(2, runs)) return false;
        if ((options & 0x04) != 0 && !number(4, extension)) return false;
        bool wide = (options & 0x01) != 0;
        for (std::uint32_t k = 0; k < count; ++k) {
            // The crossing is tested here and not left to byte(), which would take the new option
            // byte for a character. The width may change at this point, so one string can hold
            // both 8-bit and 16-bit characters.
            if (part_ < parts_.size() && at_ >= parts_[part_].size()) {
                next();
                std::uint32_t again = 0;
                if (!number(1, again)) return false;
                wide = (again & 0x01) != 0;
            }
            std::uint32_t c = 0;
            if (!number(wide ? 2 : 1, c)) return false;
            // Halves of a pair above U+FFFF are not kept.
            if (c < 0xD800 || c > 0xDFFF) appendutf8(out, c);
        }
        // Each rich-text run takes 4 bytes. Runs and extension are passed over so that the next
        // string in the table starts at the right byte.
        return skip(4ULL * runs) && skip(extension);
    }

private:
    void next() {
        ++part_;
        at_ = 0;
    }
    std::vector<std::string_view> parts_;
    // The next byte to read is parts_[part_][at_]; at_ may stand at the end of a part until next()
    // is called.
    std::size_t part_ = 0, at_ = 0;
};

// A string inside one record's data.
bool recordtext(std::string_view data, std::size_t from, int countwidth, std::string& out) {
    Segments s;
    // The start is limited to the size because substr throws when it lies beyond the end. With a
    // single part, a string longer than the record gives false.
    s.add(data.substr(std::min(from, data.size())));
    return s.text(countwidth, out);
}

// The value of an RK number.
double rknumber(std::uint32_t rk) {
    double v = 0;
    if ((rk & 2) != 0) {
        // Bit 1 marks a signed 30-bit integer in the upper bits, and bit 0 a division by 100. For
        // 0x7B both are set: 0x7B >> 2 is 30, and the value is 0.3.
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        // Otherwise the upper 30 bits are the top of a double whose other bits are 0: 0x3FF00000
        // gives 1.0.
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) != 0 ? v / 100 : v;
}

// Every text here begins with "#", the character by which cellnumber in formulasums.cpp knows an
// error. Codes not listed become "#N/A".
std::string errortext(unsigned code) {
    switch (code) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        default: return "#N/A";
    }
}

std::string numbertext(double v) {
    char text[64];
    // Writes the shortest digits that read back as the same double, whatever the locale; 64
    // characters are more than that form needs.
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

std::string a1(unsigned row, unsigned col) {
    // The top two bits of the column field say whether row and column are relative. They are
    // masked off, so the text carries no "$". Column 0xC002 becomes 2, the third column.
    return columnletters(static_cast<int>(col & 0x3FFF) + 1) + std::to_string(row + 1);
}

// The formula's tokens as the A1 text the evaluator reads; false for a
// token beyond it. Functions by their built-in numbers, with the fixed
// argument counts of those that have one.
bool formulatext(const std::string& tokens, std::string& formula) {
    struct Function {
        const char* name;
        int arguments;  // -1: the token says
    };
    // The built-in functions the evaluator knows, by their numbers in the
    // file format.
    static const std::map<unsigned, Function> functions = {
        {0, {"COUNT", -1}},        {1, {"IF", -1}},       {4, {"SUM", -1}},        {5, {"AVERAGE", -1}},
        {6, {"MIN", -1}},          {7, {"MAX", -1}},      {12, {"STDEV", -1}},     {19, {"PI", 0}},
        {20, {"SQRT", 1}},         {21, {"EXP", 1}},      {22, {"LN", 1}},         {24, {"ABS", 1}},
        {25, {"INT", 1}},          {26, {"SIGN", 1}},     {27, {"ROUND", 2}},      {31, {"MID", 3}},
        {32, {"LEN", 1}},          {34, {"TRUE", 0}},     {35, {"FALSE", 0}},      {36, {"AND", -1}},
        {37, {"OR", -1}},          {38, {"NOT", 1}},      {39, {"MOD", 2}},        {46, {"VAR", -1}},
        {102, {"VLOOKUP", -1}},    {115, {"LEFT", -1}},   {116, {"RIGHT", -1}},    {193, {"STDEVP", -1}},
        {197, {"TRUNC", -1}},      {212, {"ROUNDUP", 2}}, {213, {"ROUNDDOWN", 2}}, {227, {"MEDIAN", -1}},
        {228, {"SUMPRODUCT", -1}}, {307, {"CORREL", 2}},  {321, {"SUMSQ", -1}},    {336, {"CONCATENATE", -1}},
        {337, {"POWER", 2}},       {345, {"SUMIF", -1}},  {346, {"COUNTIF", 2}}};
    // In the order of the tokens 0x03 to 0x0E, which index this table: 0x05 gives "*".
    static const char* const operators[] = {"+", "-", "*", "/", "^", "&", "<", "<=", "=", ">=", ">", "<>"};
    // Tokens come in postfix order: operands are pushed as text, and operators and functions
    // replace them by the combined text. For 1+2 the tokens push "1" and "2", then 0x03 leaves
    // "1+2".
    std::vector<std::string> stack;
    auto pop = [&](std::string& top) {
        if (stack.empty()) return false;
        top = std::move(stack.back());
        stack.pop_back();
        return true;
    };
    std::size_t i = 0;
    while (i < tokens.size()) {
        const unsigned t = u8(tokens, i++);
        // Tokens from 0x20 on come in three classes that differ only in the higher bits: 0x24,
        // 0x44 and 0x64 all become 0x24.
        const unsigned base = t >= 0x20 ? (t & 0x1F) | 0x20 : t;
        std::string a, b;
        if (t >= 0x03 && t <= 0x0E) {
            // The right operand was pushed last, so it is popped first. No parentheses are added,
            // as the formula's own stand in the tokens as 0x15.
            if (!pop(b) || !pop(a)) return false;
            stack.push_back(a + operators[t - 0x03] + b);
        } else if (t == 0x12 || t == 0x13) {
            if (!pop(a)) return false;
            stack.push_back((t == 0x13 ? "-" : "+") + a);
        } else if (t == 0x14) {
            if (!pop(a)) return false;
            stack.push_back("(" + a + ")/100");
        } else if (t == 0x15) {
            if (!pop(a)) return false;
            stack.push_back("(" + a + ")");
        } else if (t == 0x17) {
            std::string text;
            // A text with a double quote in it is refused, because it is put between quotes below
            // without any doubling.
            if (!recordtext(tokens, i, 1, text) || text.find('"') != std::string::npos) return false;
            // The length is worked out from the stored bytes, as the UTF-8 text may be longer or
            // shorter. "AB" in 8-bit form takes 2 + 2 * 1 = 4 bytes.
            const std::size_t bytes = 2 + u8(tokens, i) * ((u8(tokens, i + 1) & 1) != 0 ? 2 : 1);
            stack.push_back("\"" + text + "\"");
            i += bytes;
        } else if (t == 0x19) {
            const unsigned options = u8(tokens, i), data = u16(tokens, i + 1);
            i += 3;
            // A jump table follows with data + 1 entries of two bytes: data 3 means 8 bytes to
            // pass over.
            if ((options & 0x04) != 0) i += 2 * (static_cast<std::size_t>(data) + 1);
            // This flag is the short form of SUM with one argument. Attributes without it leave
            // the stack as it is, since they do not change the formula's text.
            if ((options & 0x10) != 0) {
                if (!pop(a)) return false;
                stack.push_back("SUM(" + a + ")");
            }
        } else if (t == 0x1D) {
            stack.push_back(u8(tokens, i++) != 0 ? "TRUE" : "FALSE");
        } else if (t == 0x1E) {
            stack.push_back(std::to_string(u16(tokens, i)));
            i += 2;
        } else if (t == 0x1F) {
            // Checked before reading, since f64 would fill missing bytes with zeros.
            if (i + 8 > tokens.size()) return false;
            stack.push_back(numbertext(f64(tokens, i)));
            i += 8;
        } else if (base == 0x21 || base == 0x22) {
            int count = 0;
            // The token 0x22 carries its argument count in the low seven bits; 0x21 has none, and
            // the table supplies it.
            if (base == 0x22) count = static_cast<int>(u8(tokens, i++) & 0x7F);
            const auto f = functions.find(u16(tokens, i) & 0x7FFF);
            i += 2;
            if (f == functions.end()) return false;
            if (base == 0x21) count = f->second.arguments;
            // The count is still -1 when 0x21 names a function whose count varies; such a formula
            // is refused, as is one with too few operands.
            if (count < 0 || static_cast<std::size_t>(count) > stack.size()) return false;
            std::string call = std::string(f->second.name) + "(";
            // The arguments are the top count entries, in order. With 5 entries and count 2, k
            // runs over 3 and 4: 3 + 2 is not above 5, so the first gets no comma, and 4 + 2 is,
            // so the second does.
            for (std::size_t k = stack.size() - static_cast<std::size_t>(count); k < stack.size(); ++k)
                call += (k + static_cast<std::size_t>(count) > stack.size() ? "," : "") + stack[k];
            stack.resize(stack.size() - static_cast<std::size_t>(count));
            stack.push_back(call + ")");
        } else if (base == 0x24) {
            stack.push_back(a1(u16(tokens, i), u16(tokens, i + 2)));
            i += 4;
        } else if (base == 0x25) {
            // An area stores first row, last row, first column, last column, so each corner takes
            // its two fields from four bytes apart.
            stack.push_back(a1(u16(tokens, i), u16(tokens, i + 4)) + ":" + a1(u16(tokens, i + 2), u16(tokens, i + 6)));
            i += 8;
        } else {
            return false;
        }
        // Catches operands that ran past the end, which u8 and u16 had filled up with zeros.
        if (i > tokens.size()) return false;
    }
    // A complete formula leaves exactly one text; more or none means that the tokens do not fit
    // together.
    if (stack.size() != 1) return false;
    formula = "=" + stack.back();
    return true;
}

// The data is a view into the stream, valid as long as the stream's string is.
struct Record {
    unsigned type = 0;
    std::string_view data;
};

class BiffReader {
public:
    BiffReader(const std::string& stream, Workbook& book) : s_(stream), book_(book) {}

    // Works in two passes: the workbook globals up to their end record, then each sheet at the
    // position its BOUNDSHEET record gave. The globals must come first, as cells refer to shared
    // strings and formats by index.
    bool read(std::string& error) {
        std::size_t at = 0;
        Record r;
        // The stream must open with a BOF record of version 0x0600, which is BIFF8; other versions
        // lay out their records differently.
        if (!record(at, r) || r.type != 0x0809 || u16(std::string(r.data), 0) != 0x0600)
            return fail(error, "it is not an Excel 97-2003 workbook");
        struct Bound {
            std::uint32_t position;
            unsigned kind;
            std::string name;
        };
        std::vector<Bound> sheets;
        while (record(at, r) && r.type != 0x000A) {
            const std::string d(r.data);
            switch (r.type) {
                case 0x0085: {  // BOUNDSHEET
                    // The sheet's stream position takes four bytes, and byte 5 is its type, 0 for
                    // a worksheet.
                    Bound b{u32(d, 0), u8(d, 5), std::string()};
                    if (!recordtext(r.data, 6, 1, b.name)) return fail(error, "a sheet name is cut off");
                    sheets.push_back(b);
                    break;
                }
                case 0x00FC: {  // SST and its CONTINUE records
                    Segments seg;
                    // The first 8 bytes hold two counts; the second, the number of distinct
                    // strings, is read below from offset 4.
                    seg.add(r.data.substr(std::min<std::size_t>(8, r.data.size())));
                    std::size_t look = at;
                    Record c;
                    // look runs ahead and at follows only past CONTINUE records, so the first
                    // record of another type is left for the outer loop.
                    while (record(look, c) && c.type == 0x003C) {
                        seg.add(c.data);
                        at = look;
                    }
                    const std::uint32_t unique = u32(d, 4);
                    for (std::uint32_t k = 0; k < unique && seg.more(); ++k) {
                        std::string text;
                        if (!seg.text(2, text)) return fail(error, "its shared strings are cut off");
                        // The order matters: LABELSST cells refer to a string by its index here,
                        // so empty strings are kept as well.
                        shared_.push_back(std::move(text));
                    }
                    break;
                }
                case 0x041E: {  // FORMAT
                    std::string code;
                    if (recordtext(r.data, 2, 2, code)) formats_[u16(d, 0)] = code;
                    break;
                }
                // XF records have no number of their own; a cell refers to them by their order, so
                // one entry is added for each.
                case 0x00E0: xfformats_.push_back(u16(d, 2)); break;  // XF
                case 0x0022: book_.date1904 = u16(d, 0) == 1; break;  // DATEMODE
                default: break;
            }
        }
        // record() leaves r unchanged when it fails, so any other type here means that the records
        // ran out before the end record.
        if (r.type != 0x000A) return fail(error, "it ends inside its workbook globals");
        std::vector<std::vector<std::pair<int, int>>> unstored, errors;  // per sheet of the book
        for (const Bound& b : sheets) {
            Sheet sheet;
            sheet.name = b.name;
            std::vector<std::pair<int, int>> cells, errorcells;
            // A chart sheet keeps its place in the book, and its two lists are added empty, so
            // that the lists stay in step with the sheets.
            if (b.kind != 0) {
                sheet.kind = SheetKind::chart;  // chart and macro sheets: no cells to read
            } else if (!readsheet(b.position, sheet, cells, errorcells)) {
                return fail(error, "its sheet " + b.name + " is cut off");
            }
            book_.sheets.push_back(std::move(sheet));
            unstored.push_back(std::move(cells));
            errors.push_back(std::move(errorcells));
        }
        // Runs after all sheets are read, because a formula may refer to cells that are stored
        // after it.
        evaluateunstored(book_, unstored, errors);
        return true;
    }

private:
    static bool fail(std::string& error, const std::string& what) {
        error = what;
        return false;
    }
    // The record at `at`, which then moves past it; false at the end or for
    // a record longer than the bytes left.
    bool record(std::size_t& at, Record& r) const {
        // A record is a 2-byte type, a 2-byte length and the data. Both at and r change only on
        // success.
        if (at + 4 > s_.size()) return false;
        const std::size_t length = u16(s_, at + 2);
        if (at + 4 + length > s_.size()) return false;
        r.type = u16(s_, at);
        r.data = std::string_view(s_).substr(at + 4, length);
        at += 4 + length;
        return true;
    }
    // Goes from the cell's XF index to a format number and then to its code. A code from the file
    // goes before the built-in one with the same number, and "General" becomes the empty code that
    // Cell uses for it.
    std::string formatof(unsigned xf) const {
        if (xf >= xfformats_.size()) return {};
        const unsigned id = xfformats_[xf];
        const auto custom = formats_.find(id);
        const std::string code = custom != formats_.end() ? custom->second : builtinformat(static_cast<int>(id));
        return code == "General" ? std::string() : code;
    }
    void put(Sheet& sheet, unsigned row, unsigned col, Cell cell) const {
        // Positions beyond the worksheet limits are dropped without a message. A 16-bit column
        // field can reach 65535, and Sheet::at would lengthen the row that far.
        if (row >= static_cast<unsigned>(maxrows) || col >= static_cast<unsigned>(maxcolumns)) return;
        sheet.at(static_cast<int>(row), static_cast<int>(col)) = std::move(cell);
    }
    Cell number(double v, unsigned xf) const {
        Cell c = Cell::ofnumber(v);
        c.numberformat = formatof(xf);
        return c;
    }

    // A formula stored without its result, to be evaluated; one whose tokens
    // are beyond the evaluator leaves the cell empty with its warning.
    void unstoredformula(Sheet& sheet, const std::string& d, unsigned row, unsigned col, unsigned xf,
                         std::vector<std::pair<int, int>>& unstored) const {
        // The same limits as in put, tested first so that a dropped cell leaves neither a warning
        // nor an entry in unstored.
        if (row >= static_cast<unsigned>(maxrows) || col >= static_cast<unsigned>(maxcolumns)) return;
        std::string formula;
        const std::size_t length = u16(d, 20);
        // The token length stands at byte 20 and the tokens start at byte 22, so the record must
        // hold 22 + length bytes.
        if (d.size() < 22 + length || !formulatext(d.substr(22, length), formula)) {
            sheet.warnings.push_back(unevaluatedwarning(sheet.name, a1(row, col)));
            return;
        }
        Cell c;
        // Its number stays 0 until it is evaluated, and ColumnSums counts it as 0 until settle is
        // called.
        c.kind = CellKind::formula;
        c.formula = formula;
        c.numberformat = formatof(xf);
        put(sheet, row, col, c);
        unstored.emplace_back(static_cast<int>(row), static_cast<int>(col));
    }

    // `unstored` gets the formula cells stored without a value, `errors`
    // those with an error result.
    bool readsheet(std::uint32_t position, Sheet& sheet, std::vector<std::pair<int, int>>& unstored,
                   std::vector<std::pair<int, int>>& errors) {
        std::size_t at = position;
        Record r;
        // The position comes from the file, so it is accepted only when a BOF record stands there.
        if (!record(at, r) || r.type != 0x0809) return false;
        int depth = 0;  // charts inside the sheet have their own BOF and EOF
        std::pair<unsigned, unsigned> stringcell{0, 0};
        bool awaitingstring = false;
        unsigned stringxf = 0;
        while (record(at, r)) {
            const std::string d(r.data);
            if (r.type == 0x0809) ++depth;
            if (r.type == 0x000A) {
                // At depth 0 the end record is the sheet's own. With one chart inside, the chart's
                // BOF raises depth to 1, its end record brings it back to 0, and the next one ends
                // the loop.
                if (depth-- == 0) break;
                continue;
            }
            if (depth > 0) continue;
            // Cell records begin with these three fields. For other records the values mean
            // nothing and are not used.
            const unsigned row = u16(d, 0), col = u16(d, 2), xf = u16(d, 4);
            switch (r.type) {
                case 0x0203:  // NUMBER
                    // The value ends at byte 6 + 8 = 14. Without the check a shortened record
                    // would be stored as a wrong number, its missing bytes read as zeros.
                    if (d.size() >= 14) put(sheet, row, col, number(f64(d, 6), xf));
                    break;
                case 0x027E:  // RK
                    if (d.size() >= 10) put(sheet, row, col, number(rknumber(u32(d, 6)), xf));
                    break;
                case 0x00BD:  // MULRK: xf and RK pairs from the first column on
                    // Pairs of 6 bytes start at byte 4, and the last 2 bytes of the record hold
                    // the last column. With two cells the size is 18: k 4 and 10 pass, and k 16
                    // would need 24.
                    for (std::size_t k = 4, c = col; k + 6 + 2 <= d.size(); k += 6, ++c)
                        put(sheet, row, static_cast<unsigned>(c), number(rknumber(u32(d, k + 2)), u16(d, k)));
                    break;
                case 0x00FD:  // LABELSST
                    // An index outside the shared strings stores no cell, and neither does an
                    // empty string.
                    if (d.size() >= 10 && u32(d, 6) < shared_.size() && !shared_[u32(d, 6)].empty())
                        put(sheet, row, col, Cell::oftext(shared_[u32(d, 6)]));
                    break;
                case 0x0204:    // LABEL
                case 0x00D6: {  // RSTRING
                    std::string text;
                    if (recordtext(r.data, 6, 2, text) && !text.empty()) put(sheet, row, col, Cell::oftext(text));
                    break;
                }
                case 0x0205:  // BOOLERR: TRUE and FALSE as 1 and 0
                    // Byte 7 tells an error code from a truth value, and byte 6 holds either one.
                    // An error constant is stored as plain text.
                    if (d.size() >= 8)
                        put(sheet, row, col,
                            u8(d, 7) != 0 ? Cell::oftext(errortext(u8(d, 6))) : number(u8(d, 6) != 0, xf));
                    break;
                case 0x0006: {  // FORMULA: its stored result
                    if (d.size() < 20) break;
                    awaitingstring = false;
                    // A result whose top two bytes are 0xFFFF is not a number: byte 6 then says
                    // which kind it is, and byte 8 holds a truth value or an error code.
                    if (u16(d, 12) != 0xFFFF) {
                        put(sheet, row, col, number(f64(d, 6), xf));
                    } else if (u8(d, 6) == 0) {  // text, in the STRING record that follows
                        // The text comes in a later record without a position of its own, so the
                        // cell's row, column and format are kept until then.
                        awaitingstring = true;
                        stringcell = {row, col};
                        stringxf = xf;
                    } else if (u8(d, 6) == 1) {
                        put(sheet, row, col, number(u8(d, 8) != 0, xf));
                    } else if (u8(d, 6) == 2) {
                        // An error: read as that error by other formulas, then empty with its warning.
                        Cell c;
                        c.kind = CellKind::formula;
                        c.formula = "=";
                        // With cachedtext set and a text beginning with "#", other formulas see an
                        // error here instead of the number 0.
                        c.cachedtext = true;
                        c.text = errortext(u8(d, 8));
                        put(sheet, row, col, c);
                        errors.emplace_back(static_cast<int>(row), static_cast<int>(col));
                    } else {
                        // An empty text, which is also what xlwt stores for every
                        // formula: evaluated when its tokens are known.
                        unstoredformula(sheet, d, row, col, xf, unstored);
                    }
                    break;
                }
                case 0x0207: {  // STRING: the text result of the formula before it
                    std::string text;
                    // A STRING record counts only while a formula waits for it; an empty result
                    // leaves the cell unset.
                    if (awaitingstring && recordtext(r.data, 0, 2, text) && !text.empty()) {
                        Cell c = Cell::oftext(text);
                        c.numberformat = formatof(stringxf);
                        put(sheet, stringcell.first, stringcell.second, c);
                    }
                    // Cleared even when the text could not be read, so that a later STRING record
                    // cannot fill this cell.
                    awaitingstring = false;
                    break;
                }
                default: break;
            }
        }
        return r.type == 0x000A;
    }

    const std::string& s_;
    Workbook& book_;
    // Shared strings in file order, indexed by LABELSST cells.
    std::vector<std::string> shared_;
    std::map<unsigned, std::string> formats_;
    // The format number of each XF record, by the index that cells use.
    std::vector<unsigned> xfformats_;
};

}  // namespace

// Loads the whole file, takes the workbook stream out of the compound file and hands it to
// BiffReader. On failure, sheets read up to then remain in book.
bool readxls(const std::string& path, Workbook& book, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error != nullptr) *error = "The workbook " + path + " cannot be read: " + what;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("it cannot be opened");
    std::string file;
    // The size is taken before anything is read, so a file over the limit is not loaded.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kLargestFile) return fail("it is too large");
    in.seekg(0);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string stream, what;
    // The stream is looked for under two names, as .xls files use either one.
    if (!compoundstream(file, "Workbook", "Book", stream, what)) return fail(what);
    BiffReader reader(stream, book);
    if (!reader.read(what)) return fail(what);
    return true;
}

bool readworkbook(const std::string& path, Workbook& book, std::string* error) {
    unsigned char head[4] = {0, 0, 0, 0};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        if (error != nullptr) *error = "The workbook cannot be opened";
        return false;
    }
    std::size_t got = std::fread(head, 1, 4, f);
    std::fclose(f);
    // D0 CF 11 E0 begins the signature of a compound file. Everything else, files shorter than
    // four bytes included, goes to readxlsx, which then reports what is wrong.
    if (got == 4 && head[0] == 0xD0 && head[1] == 0xCF && head[2] == 0x11 && head[3] == 0xE0)
        return readxls(path, book, error);
    return readxlsx(path, book, error);
}

}  // namespace kelvor::workbook
