#include "tools/workbook/xlsxwrite.h"

#include <map>
#include <xlsxwriter.h>

#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

std::string writerversion() { return std::string("libxlsxwriter ") + LXW_VERSION; }

namespace {

class Writer {
public:
    Writer(lxw_workbook* book) : book_(book) {}

    lxw_format* format(const std::string& code) {
        if (code.empty()) return nullptr;
        auto it = formats_.find(code);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, code.c_str());
        formats_[code] = f;
        return f;
    }

    lxw_error cell(lxw_worksheet* ws, int r, int c, const Cell& cell) {
        lxw_row_t row = static_cast<lxw_row_t>(r);
        lxw_col_t col = static_cast<lxw_col_t>(c);
        lxw_format* f = format(cell.numberformat);
        switch (cell.kind) {
        case CellKind::blank:
            return LXW_NO_ERROR;
        case CellKind::number:
            return worksheet_write_number(ws, row, col, cell.number, f);
        case CellKind::text:
            return worksheet_write_string(ws, row, col, cell.text.c_str(), f);
        case CellKind::formula:
            if (cell.cachedtext)
                return worksheet_write_formula_str(ws, row, col, cell.formula.c_str(), f,
                                                   cell.text.c_str());
            return worksheet_write_formula_num(ws, row, col, cell.formula.c_str(), f,
                                               cell.number);
        }
        return LXW_NO_ERROR;
    }

private:
    lxw_workbook* book_;
    std::map<std::string, lxw_format*> formats_;
};

}  // namespace

bool writexlsx(const Workbook& book, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error != nullptr) *error = what;
        return false;
    };
    if (book.sheets.empty()) return fail("The workbook has no sheet");
    lxw_workbook_options options{};
    options.use_zip64 = 1;
    lxw_workbook* out = workbook_new_opt(path.c_str(), &options);
    if (out == nullptr) return fail("The workbook could not be started");
    Writer writer(out);
    std::string failure;
    for (const Sheet& sheet : book.sheets) {
        if (sheet.kind == SheetKind::chart) {
            failure = "The chart sheet " + sheet.name + " holds no chart";
            break;
        }
        lxw_worksheet* ws = workbook_add_worksheet(out, sheet.name.c_str());
        if (ws == nullptr) {
            failure = "The sheet name " + sheet.name + " was refused";
            break;
        }
        for (std::size_t r = 0; r < sheet.rows.size() && failure.empty(); ++r)
            for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
                lxw_error e = writer.cell(ws, static_cast<int>(r), static_cast<int>(c),
                                          sheet.rows[r][c]);
                if (e != LXW_NO_ERROR) {
                    failure = "Row " + std::to_string(r + 1) + ", column " +
                              std::to_string(c + 1) + ": " + lxw_strerror(e);
                    break;
                }
            }
        if (!failure.empty()) break;
    }
    if (!failure.empty()) {
        // Closing writes the file; a failed workbook is written and then left
        // to the caller, who writes to a temporary name and discards it.
        workbook_close(out);
        return fail(failure);
    }
    lxw_error closed = workbook_close(out);
    if (closed != LXW_NO_ERROR) return fail(lxw_strerror(closed));
    return true;
}

}  // namespace kelvor::workbook
