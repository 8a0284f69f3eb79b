// The workbook readers on one workbook file each.
#include <string>

#include "fuzz/entries.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"

namespace kelvor::fuzz {

// The reader's result and error text are dropped on purpose-neutral terms: a rejected workbook
// still returns 0, so such input ends like a readable one. Book and error start afresh on each
// call.
int workbookxlsx(const std::uint8_t* data, std::size_t size) {
    workbook::Workbook book;
    std::string error;
    workbook::readxlsx(inputfile(data, size, "book.xlsx"), book, &error);
    return 0;
}

int workbookxls(const std::uint8_t* data, std::size_t size) {
    workbook::Workbook book;
    std::string error;
    workbook::readxls(inputfile(data, size, "book.xls"), book, &error);
    return 0;
}

}  // namespace kelvor::fuzz
