// .xls files through libfreexl, and the choice between the two readers.
#include <cstdio>
#include <freexl.h>

#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

bool readxls(const std::string& path, Workbook& book, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error != nullptr) *error = what;
        return false;
    };
    const void* handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
        if (handle != nullptr) freexl_close(handle);
        return fail("Not a readable .xls file");
    }
    unsigned int count = 0;
    bool ok = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK;
    for (unsigned short s = 0; ok && s < count; ++s) {
        const char* name = nullptr;
        Sheet sheet;
        if (freexl_get_worksheet_name(handle, s, &name) == FREEXL_OK && name != nullptr)
            sheet.name = name;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle, s) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
            ok = false;
            break;
        }
        if (rows > static_cast<unsigned>(maxrows)) rows = maxrows;
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns && c < maxcolumns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
                Cell cell;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    cell = Cell::ofnumber(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell = Cell::ofnumber(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // Dates come as ISO text: the .xls reader shows them so.
                    if (v.value.text_value == nullptr || *v.value.text_value == '\0') continue;
                    cell = Cell::oftext(v.value.text_value);
                    break;
                default:
                    continue;
                }
                sheet.at(static_cast<int>(r), c) = std::move(cell);
            }
        book.sheets.push_back(std::move(sheet));
    }
    freexl_close(handle);
    if (!ok) return fail("The .xls file cannot be read");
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
    if (got == 4 && head[0] == 0xD0 && head[1] == 0xCF && head[2] == 0x11 && head[3] == 0xE0)
        return readxls(path, book, error);
    return readxlsx(path, book, error);
}

}  // namespace kelvor::workbook
