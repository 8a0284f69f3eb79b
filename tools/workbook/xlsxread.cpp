// The .xlsx reader: the zip container through libzip, its XML parts through
// expat. Only what the model holds is read: sheet names and kinds, cell
// values, formulas, shared strings and number formats.
#include <charconv>
#include <cstdlib>
#include <expat.h>
#include <functional>
#include <map>
#include <vector>
#include <zip.h>

#include "tools/workbook/chart.h"
#include "tools/workbook/formula.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

namespace {

constexpr zip_uint64_t maxpart = 1ull << 31;  // refuse parts over 2 GB

// How the reading of a part ended: read to its end, not in the archive,
// cut or damaged, or stopped by its reader (a damaged XML text).
enum class PartRead { whole, missing, unreadable, stopped };

// Owns the libzip handle from construction to destruction. The constructor does not throw on a bad
// file, so a caller must check open() before feed(), which hands zip_ straight to libzip.
class Archive {
public:
    explicit Archive(const std::string& path) {
        int code = 0;
        zip_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
        if (zip_ == nullptr) {
            // zip_open reports a bare code here. The text from zip_error_strerror belongs to `e`,
            // so it is copied into error_ before zip_error_fini releases it.
            zip_error_t e;
            zip_error_init_with_code(&e, code);
            error_ = zip_error_strerror(&e);
            zip_error_fini(&e);
        }
    }
    ~Archive() {
        // The archive is only read, so it is closed with discard, which frees the handle and
        // writes nothing back.
        if (zip_ != nullptr) zip_discard(zip_);
    }
    bool open() const { return zip_ != nullptr; }
    const std::string& error() const { return error_; }

    // Gives the part's bytes to `take` as they come, a block at a time, so
    // memory never holds the whole part; the size the archive claims is
    // never taken up front. `take` returns false to stop the reading.
    PartRead feed(const std::string& name, const std::function<bool(const char*, std::size_t)>& take) {
        zip_stat_t st;
        if (zip_stat(zip_, name.c_str(), ZIP_FL_ENC_UTF_8, &st) != 0) return PartRead::missing;
        // The stated size must be known, because the loop below uses it both as an upper limit
        // while reading and as the exact length expected at the end.
        if ((st.valid & ZIP_STAT_SIZE) == 0 || st.size > maxpart) return PartRead::unreadable;
        zip_file_t* f = zip_fopen(zip_, name.c_str(), 0);
        if (f == nullptr) return PartRead::unreadable;
        std::vector<char> buffer(std::size_t{1} << 16);
        zip_uint64_t total = 0;
        zip_int64_t got = 0;
        PartRead result = PartRead::whole;
        while ((got = zip_fread(f, buffer.data(), buffer.size())) > 0) {
            total += static_cast<zip_uint64_t>(got);
            // Leaving here keeps got above 0, which the test after the loop takes as damage. The
            // surplus block is never given to `take`.
            if (total > st.size) break;  // more than the archive says: damaged
            if (!take(buffer.data(), static_cast<std::size_t>(got))) {
                result = PartRead::stopped;
                break;
            }
        }
        zip_fclose(f);
        // zip_fread ends with 0 at the end of the part and a negative number on failure, so any
        // other last value means an incomplete read. A part stated as 100 bytes that yields 80
        // ends with got == 0 but fails on the total. A `stopped` result is kept, so the parser's
        // own error is not hidden.
        if (result == PartRead::whole && (got != 0 || total != st.size)) result = PartRead::unreadable;
        return result;
    }

private:
    zip_t* zip_ = nullptr;
    std::string error_;
};

using Attributes = std::map<std::string, std::string>;

// Drops the namespace prefix, so "x:sheet" and "sheet" are handled alike and the attribute "r:id"
// is looked up as "id". The prefix is a free choice of the program that wrote the file.
std::string localname(const char* name) {
    std::string n = name;
    std::size_t colon = n.rfind(':');
    return colon == std::string::npos ? n : n.substr(colon + 1);
}

// A small event parser: element start (local name, attributes by local
// name), element end, character data.
struct XmlEvents {
    std::function<void(const std::string&, const Attributes&)> start;
    std::function<void(const std::string&)> end;
    // Expat may deliver the text of one element in several calls, for instance where a block ends
    // inside it, and the characters have no closing zero. Handlers must append by length and not
    // assign.
    std::function<void(const char*, int)> text;
};

// Parses the part as it is read, so that memory holds what the events keep
// and not the part's text. `error` is set for a damaged XML text only.
PartRead parsepart(Archive& zip, const std::string& name, XmlEvents& events, std::string* error) {
    // Naming the encoding here overrides whatever the XML declaration of the part says.
    XML_Parser p = XML_ParserCreate("UTF-8");
    if (p == nullptr) {
        if (error != nullptr) *error = "there is not enough memory to read it";
        return PartRead::stopped;
    }
    // Expat takes plain function pointers, so the lambdas below capture nothing and get back to
    // `events` through this pointer. `events` must therefore live until the parse is over.
    XML_SetUserData(p, &events);
    XML_SetElementHandler(
        p,
        [](void* data, const XML_Char* name, const XML_Char** atts) {
            auto* ev = static_cast<XmlEvents*>(data);
            if (!ev->start) return;
            Attributes a;
            // Expat gives the attributes as one array of name, value, name, value, closed by a
            // null pointer, hence the step of two.
            for (int i = 0; atts[i] != nullptr; i += 2) a[localname(atts[i])] = atts[i + 1];
            ev->start(localname(name), a);
        },
        [](void* data, const XML_Char* name) {
            auto* ev = static_cast<XmlEvents*>(data);
            if (ev->end) ev->end(localname(name));
        });
    XML_SetCharacterDataHandler(p, [](void* data, const XML_Char* s, int len) {
        auto* ev = static_cast<XmlEvents*>(data);
        if (ev->text) ev->text(s, len);
    });
    PartRead result = zip.feed(name, [p](const char* bytes, std::size_t n) {
        return XML_Parse(p, bytes, static_cast<int>(n), 0) != XML_STATUS_ERROR;
    });
    // The closing call with no bytes tells expat that the text is complete. Only then does it
    // report a document that ends too early, such as one with an element left open. It is made
    // only after a whole read, as an unreadable part has its own result.
    if (result == PartRead::whole && XML_Parse(p, nullptr, 0, 1) == XML_STATUS_ERROR) result = PartRead::stopped;
    // The message is taken before XML_ParserFree, since the error code lives in the parser. For a
    // missing or unreadable part `error` stays untouched, and the caller decides whether that
    // matters.
    if (result == PartRead::stopped && error != nullptr)
        *error = std::string("a part of it is damaged (") + XML_ErrorString(XML_GetErrorCode(p)) + ")";
    XML_ParserFree(p);
    return result;
}

// "_xHHHH_" escapes of characters XML cannot hold.
std::string unescape(const std::string& s) {
    if (s.find("_x") == std::string::npos) return s;
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "_x") == 0 && i + 6 < s.size() && s[i + 6] == '_') {
            std::string hex = s.substr(i + 2, 4);
            char* endp = nullptr;
            long code = std::strtol(hex.c_str(), &endp, 16);
            // All four digits must have been used. Codes from 0x80 up would need more than one
            // byte in UTF-8, so such an escape stays in the text as it was.
            if (endp == hex.c_str() + 4 && code >= 0 && code < 0x80) {
                out += static_cast<char>(code);
                // An escape is seven characters long: six are skipped here and the loop's own step
                // skips the last.
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Resolves a relationship target against the folder of the part it is in.
std::string resolve(const std::string& folder, const std::string& target) {
    if (!target.empty() && target.front() == '/') return target.substr(1);
    std::vector<std::string> parts;
    std::string all = folder + target, piece;
    // The loop runs one step past the end so that the last piece, which no "/" follows, is added
    // as well.
    for (std::size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == '/') {
            if (piece == "..") {
                // A ".." at the root has nothing to remove and is ignored, so the result never
                // climbs above the archive.
                if (!parts.empty()) parts.pop_back();
            } else if (!piece.empty() && piece != ".") {
                parts.push_back(piece);
            }
            piece.clear();
        } else {
            piece += all[i];
        }
    }
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// Parses a cell reference ("BC12") into row and column from 0.
bool cellref(const std::string& ref, int& row, int& col) {
    std::size_t i = 0;
    long c = 0, r = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && c <= maxcolumns) c = c * 26 + (ref[i++] - 'A' + 1);
    if (i == 0) return false;
    std::size_t digits = i;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && r <= maxrows) r = r * 10 + (ref[i++] - '0');
    if (i == digits || i != ref.size() || c > maxcolumns || r < 1 || r > maxrows) return false;
    row = static_cast<int>(r - 1);
    col = static_cast<int>(c - 1);
    return true;
}

// What the <f> element of a cell says of its formula.
struct FormulaKind {
    std::string type;   // "", "normal", "shared", "array" or "dataTable"
    std::string group;  // a shared formula's group number
    // Tells a cell with an empty <f> element, as the later cells of a shared group have, from a
    // cell with no formula at all.
    bool present = false;
};

// A sheet as the workbook part lists it. Its relationship id can be turned into a part name only
// after the relationships part has been parsed, so the entries are gathered first, in workbook
// order.
struct SheetEntry {
    std::string name, relid;
};

// Reads one archive into one book. Shared strings and number formats are loaded first and serve
// every sheet, because cells refer to them by position. The shared formula groups, unstored_ and
// errors_ belong to the sheet being read and are emptied between sheets.
class XlsxReader {
public:
    XlsxReader(Archive& zip, Workbook& book, std::string* error) : zip_(zip), book_(book), error_(error) {}

    bool read() {
        std::vector<SheetEntry> entries;
        std::string* nametext = nullptr;
        XmlEvents wb;
        wb.start = [&](const std::string& n, const Attributes& a) {
            if (n == "sheet") entries.push_back({value(a, "name"), value(a, "id")});
            if (n == "workbookPr") {
                std::string d = value(a, "date1904");
                book_.date1904 = d == "1" || d == "true";
            }
            if (n == "definedName") {
                const std::string local = value(a, "localSheetId");
                // A name without localSheetId belongs to the whole book and is marked with -1;
                // otherwise the number is kept as the file gives it.
                book_.names.push_back({value(a, "name"), local.empty() ? -1 : std::atoi(local.c_str()), {}});
                // This pointer into book_.names stays good while the name's text arrives, because
                // the vector grows only at the next definedName, which sets the pointer anew.
                nametext = &book_.names.back().text;
            }
        };
        wb.end = [&](const std::string& n) {
            if (n == "definedName") nametext = nullptr;
        };
        wb.text = [&](const char* s, int len) {
            if (nametext != nullptr) nametext->append(s, static_cast<std::size_t>(len));
        };
        const PartRead workbook = parsepart(zip_, "xl/workbook.xml", wb, error_);
        if (workbook == PartRead::stopped) return false;
        if (workbook != PartRead::whole) return fail("it has no workbook part");
        std::map<std::string, std::pair<std::string, std::string>> rels;  // id -> type, target
        XmlEvents re;
        re.start = [&](const std::string& n, const Attributes& a) {
            if (n == "Relationship") rels[value(a, "Id")] = {value(a, "Type"), value(a, "Target")};
        };
        // A missing relationships part is not an error by itself, but then the first listed sheet
        // fails below for having no part.
        const PartRead relations = parsepart(zip_, "xl/_rels/workbook.xml.rels", re, error_);
        if (relations == PartRead::stopped) return false;
        if (relations != PartRead::whole) rels.clear();  // as if there were none
        for (auto& [id, rel] : rels) {
            // Only the end of the type is compared, as the namespace in front of it differs
            // between the variants of the format.
            if (endswith(rel.first, "/sharedStrings")) sharedpart_ = resolve("xl/", rel.second);
            if (endswith(rel.first, "/styles")) stylespart_ = resolve("xl/", rel.second);
        }
        // Must come before the sheets: store() looks up both lists while the cells are being
        // parsed.
        if (!readshared() || !readstyles()) return false;
        std::vector<std::vector<std::pair<int, int>>> unstored, errors;  // per sheet of the book
        for (const SheetEntry& e : entries) {
            Sheet sheet;
            sheet.name = e.name;
            auto it = rels.find(e.relid);
            if (it == rels.end()) return fail("its sheet " + e.name + " has no part");
            if (endswith(it->second.first, "/chartsheet")) {
                sheet.kind = SheetKind::chart;
            } else if (endswith(it->second.first, "/worksheet")) {
                unstored_.clear();
                if (!readsheet(resolve("xl/", it->second.second), sheet)) return false;
            } else {
                sheet.kind = SheetKind::chart;  // dialog and macro sheets: no cells to read
            }
            book_.sheets.push_back(std::move(sheet));
            // One entry is added for every sheet, an empty one for a chart, so that both lists
            // keep the same positions as the sheets. The members are cleared after the move
            // because a moved-from vector has no guaranteed content.
            unstored.push_back(std::move(unstored_));
            errors.push_back(std::move(errors_));
            unstored_.clear();
            errors_.clear();
        }
        // Once every sheet is read, as a formula may refer to a later one.
        evaluateunstored(book_, unstored, errors);
        return true;
    }

private:
    static std::string value(const Attributes& a, const std::string& key) {
        auto it = a.find(key);
        return it == a.end() ? std::string() : it->second;
    }
    static bool endswith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    bool fail(const std::string& what) {
        if (error_ != nullptr) *error_ = what;
        return false;
    }

    // Fills shared_ in file order, since a cell names its string by position. An <si> may hold
    // several <t> runs, which are joined: "Ab" and "c" give the one string "Abc". Text inside
    // <rPh>, a reading aid for the string, is left out.
    bool readshared() {
        if (sharedpart_.empty()) return true;
        std::string current;
        int phonetic = 0;
        bool intext = false;
        XmlEvents ev;
        ev.start = [&](const std::string& n, const Attributes&) {
            if (n == "si") current.clear();
            if (n == "rPh") ++phonetic;
            if (n == "t" && phonetic == 0) intext = true;
        };
        ev.end = [&](const std::string& n) {
            if (n == "t") intext = false;
            if (n == "rPh") --phonetic;
            // An empty <si> is added too; skipping it would shift the position of every later
            // string.
            if (n == "si") shared_.emplace_back(unescape(current));
        };
        ev.text = [&](const char* s, int len) {
            if (intext) current.append(s, static_cast<std::size_t>(len));
        };
        const PartRead read = parsepart(zip_, sharedpart_, ev, error_);
        if (read != PartRead::whole) shared_.clear();  // a part that cannot be read is as none
        return read != PartRead::stopped;
    }

    // Fills xfformats_ with one number format for each <xf> of cellXfs, in order, as the style
    // number of a cell is a position in that list. The <xf> elements of other lists, such as
    // cellStyleXfs, must not be counted, which is what inxfs is for.
    bool readstyles() {
        if (stylespart_.empty()) return true;
        std::map<int, std::string> custom;
        bool inxfs = false;
        XmlEvents ev;
        ev.start = [&](const std::string& n, const Attributes& a) {
            if (n == "numFmt") custom[std::atoi(value(a, "numFmtId").c_str())] = value(a, "formatCode");
            if (n == "cellXfs") inxfs = true;
            if (n == "xf" && inxfs) {
                int id = std::atoi(value(a, "numFmtId").c_str());
                // Custom formats win over the built-in ones. They are looked up at once, which
                // relies on the numFmt elements standing before cellXfs, as the format orders
                // them.
                auto it = custom.find(id);
                const std::string format = it != custom.end() ? it->second : builtinformat(id);
                // "General" is held as an empty string, the same value builtinformat gives for an
                // id it does not list, so there is one way to say "no special format".
                xfformats_.emplace_back(format == "General" ? std::string() : format);
            }
        };
        ev.end = [&](const std::string& n) {
            if (n == "cellXfs") inxfs = false;
        };
        const PartRead read = parsepart(zip_, stylespart_, ev, error_);
        if (read != PartRead::whole) xfformats_.clear();
        return read != PartRead::stopped;
    }

    // Start events set the position and clear the buffers, text goes to whichever buffer `sink`
    // points at, and the end of <c> stores the cell. The end is the right moment because the value
    // and the formula are complete only then.
    bool readsheet(const std::string& part, Sheet& sheet) {
        unstored_.clear();
        errors_.clear();
        shared_formulas_.clear();
        // nextrow holds the number of the current row counted from 1, while row, col and nextcol
        // count from 0.
        int row = -1, col = -1, nextrow = 0, nextcol = 0;
        std::string type, style, v, f, inl;
        FormulaKind fkind;
        std::string* sink = nullptr;
        // Once set it stays set: parsing goes on, but no further cell is stored and the sheet
        // fails at the end. A damaged XML text found later is reported in its place.
        bool bad = false;
        XmlEvents ev;
        ev.start = [&](const std::string& n, const Attributes& a) {
            if (n == "row") {
                std::string r = value(a, "r");
                // A row without a number follows the one before it: after row 5 comes row 6, and
                // the first such row in a sheet is 1.
                long rr = r.empty() ? nextrow + 1 : std::atol(r.c_str());
                if (rr < 1 || rr > maxrows) bad = true;
                nextrow = static_cast<int>(rr);
                nextcol = 0;
            } else if (n == "c") {
                std::string r = value(a, "r");
                if (r.empty()) {
                    // A cell without a reference takes the column after the last cell of the row.
                    // If D2 came before it, nextcol is 4 and the cell is E2. A cell before any
                    // <row> gets row -1 and is caught below.
                    row = nextrow - 1;
                    col = nextcol;
                } else if (!cellref(r, row, col)) {
                    bad = true;
                }
                if (row < 0 || col < 0 || col >= maxcolumns) bad = true;
                nextcol = col + 1;
                type = value(a, "t");
                style = value(a, "s");
                v.clear();
                f.clear();
                inl.clear();
                fkind = FormulaKind{};
            } else if (n == "v") {
                sink = &v;
            } else if (n == "f") {
                sink = &f;
                fkind = {value(a, "t"), value(a, "si"), true};
            } else if (n == "t") {
                sink = &inl;
            }
        };
        ev.end = [&](const std::string& n) {
            // Without this reset, white space between the elements would be added to the last
            // value.
            if (n == "v" || n == "f" || n == "t") sink = nullptr;
            if (n == "c" && !bad) {
                // formulaof changes this copy. When it returns false, the cell is not stored and
                // only its warning remains.
                std::string formula = f;
                if (!fkind.present || formulaof(sheet, row, col, fkind, v, formula))
                    store(sheet, row, col, type, style, v, formula, inl);
            }
        };
        ev.text = [&](const char* s, int len) {
            if (sink != nullptr) sink->append(s, static_cast<std::size_t>(len));
        };
        const PartRead read = parsepart(zip_, part, ev, error_);
        if (read == PartRead::stopped) return false;
        if (read != PartRead::whole) return fail("its sheet " + sheet.name + " is damaged");
        if (bad) return fail("its sheet " + sheet.name + " holds a cell outside a worksheet");
        return true;
    }

    // The formula of a cell whose <f> element is shared, an array formula or
    // a data table: a shared group's first cell gives its formula to the
    // others, moved to each; a formula not evaluated without a stored value
    // leaves the cell empty with its warning (false).
    bool formulaof(Sheet& sheet, int row, int col, const FormulaKind& kind, const std::string& v, std::string& f) {
        // The group's first cell must come before the others in the part. If C1 holds the formula
        // of group 0 and C3 only names the group, C3 gets that formula moved by 2 rows and 0
        // columns. A later cell of the group with its own text becomes the new base.
        if (kind.type == "shared") {
            if (!f.empty()) {
                shared_formulas_[kind.group] = {f, row, col};
                return true;
            }
            const auto found = shared_formulas_.find(kind.group);
            if (found != shared_formulas_.end()) {
                f = movedformula(found->second.text, row - found->second.row, col - found->second.col);
                return true;
            }
        } else if ((kind.type.empty() || kind.type == "normal") && !f.empty()) {
            return true;
        }
        if (!v.empty()) {
            // With the formula emptied, store() treats the cell as a plain value. An array formula
            // keeps its text beside the stored result.
            if (kind.type != "array") f.clear();  // its stored value as it stands
            return true;
        }
        sheet.warnings.push_back(unevaluatedwarning(sheet.name, columnletters(col + 1) + std::to_string(row + 1)));
        return false;
    }

    // Works out the value by the cell's type first and then decides between formula, text, number
    // and no cell at all. `f` comes without its leading "=", which is added here.
    void store(Sheet& sheet, int row, int col, const std::string& type, const std::string& style, const std::string& v,
               const std::string& f, const std::string& inl) {
        Cell c;
        // A cell without a style uses entry 0. A number outside the list leaves the format empty.
        int xf = style.empty() ? 0 : std::atoi(style.c_str());
        if (xf >= 0 && xf < static_cast<int>(xfformats_.size()))
            c.numberformat = xfformats_[static_cast<std::size_t>(xf)];
        bool textvalue = true;
        if (type == "s") {
            long k = std::atol(v.c_str());
            // A position outside the list leaves the text empty, but the cell is still kept as a
            // text cell.
            if (k >= 0 && k < static_cast<long>(shared_.size())) c.text = shared_[static_cast<std::size_t>(k)];
        } else if (type == "inlineStr") {
            c.text = unescape(inl);
        } else if (type == "str" || type == "e" || type == "d") {
            c.text = unescape(v);
        } else if (type == "b") {
            // TRUE and FALSE as 1 and 0, as the .xls reader gives them.
            textvalue = false;
            c.number = v == "1" ? 1 : 0;
            if (f.empty()) {
                c.kind = CellKind::number;
                sheet.at(row, col) = std::move(c);
                return;
            }
        } else {
            textvalue = false;
            c.number = 0;
            // from_chars always reads "." as the decimal point, whatever the locale, and leaves
            // the 0 set above when there is no number to read.
            std::from_chars(v.data(), v.data() + v.size(), c.number);
        }
        if (!f.empty()) {
            c.kind = CellKind::formula;
            c.formula = "=" + f;
            // Tells which field holds the stored result of the formula: c.text when true, c.number
            // when false.
            c.cachedtext = textvalue;
            // The types "s" and "inlineStr" are left out, as an inline string has its text in
            // `inl`, so an empty `v` does not mean that the result is absent.
            if (v.empty() && type != "s" && type != "inlineStr") unstored_.emplace_back(row, col);
            if (type == "e" && !v.empty()) errors_.emplace_back(row, col);
        } else if (textvalue) {
            if (c.text.empty() && type != "s" && type != "inlineStr") return;
            c.kind = CellKind::text;
        } else {
            // A cell with only a style, such as a blank one with a border, has no value and is not
            // added to the sheet.
            if (v.empty()) return;
            c.kind = CellKind::number;
        }
        sheet.at(row, col) = std::move(c);
    }

    Archive& zip_;
    Workbook& book_;
    std::string* error_;
    std::vector<std::pair<int, int>> unstored_;  // formula cells of the sheet without a value
    std::vector<std::pair<int, int>> errors_;    // formula cells of the sheet with an error result
    struct SharedFormula {
        std::string text;
        int row = 0, col = 0;  // the group's first cell, from 0
    };
    std::map<std::string, SharedFormula> shared_formulas_;  // by group number
    std::string sharedpart_, stylespart_;
    // Held once: the cells that show them share their bytes.
    std::vector<CellText> shared_;
    std::vector<CellText> xfformats_;
};

}  // namespace

std::string builtinformat(int id) {
    static const std::map<int, std::string> formats = {{1, "0"},
                                                       {2, "0.00"},
                                                       {3, "#,##0"},
                                                       {4, "#,##0.00"},
                                                       {9, "0%"},
                                                       {10, "0.00%"},
                                                       {11, "0.00E+00"},
                                                       {12, "# ?/?"},
                                                       {13,
                                                        "# ?"
                                                        "?/??"},
                                                       {14, "m/d/yyyy"},
                                                       {15, "d-mmm-yy"},
                                                       {16, "d-mmm"},
                                                       {17, "mmm-yy"},
                                                       {18, "h:mm AM/PM"},
                                                       {19, "h:mm:ss AM/PM"},
                                                       {20, "h:mm"},
                                                       {21, "h:mm:ss"},
                                                       {22, "m/d/yyyy h:mm"},
                                                       {37, "#,##0 ;(#,##0)"},
                                                       {38, "#,##0 ;[Red](#,##0)"},
                                                       {39, "#,##0.00;(#,##0.00)"},
                                                       {40, "#,##0.00;[Red](#,##0.00)"},
                                                       {45, "mm:ss"},
                                                       {46, "[h]:mm:ss"},
                                                       {47, "mmss.0"},
                                                       {48, "##0.0E+0"},
                                                       {49, "@"}};
    auto it = formats.find(id);
    return it == formats.end() ? std::string() : it->second;
}

std::string unevaluatedwarning(const std::string& sheet, const std::string& cell) {
    return "Warning: the formula in cell " + cell + " of sheet " + sheet +
           " cannot be evaluated; the cell is read as empty.";
}

// A false return may leave `book` partly filled, as sheets are added while they are read. On
// success `error` is not written here.
bool readxlsx(const std::string& path, Workbook& book, std::string* error) {
    Archive zip(path);
    if (!zip.open()) {
        if (error != nullptr)
            *error = "The workbook " + path + " cannot be read: it is no .xlsx file (" + zip.error() + ")";
        return false;
    }
    XlsxReader reader(zip, book, error);
    if (reader.read()) return true;
    // The reader leaves only the reason in *error, for example "it has no workbook part". Each of
    // its failing paths sets one, so the path can be put in front of it here.
    if (error != nullptr) *error = "The workbook " + path + " cannot be read: " + *error;
    return false;
}

}  // namespace kelvor::workbook
