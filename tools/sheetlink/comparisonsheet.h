#pragma once
// The live worksheet formulas of a comparison block (chart codes 3 and 12):
// the summary rows below the block and the confidence-band columns beside it.
namespace kelvor::workbook {
struct Sheet;
}

namespace kelvor::sheetlink {

// Rows last+2 to last+16, columns B and D (formulas in the documented order).
void summaryformulas(workbook::Sheet& sheet, int top, int last);
// The band multiplier, its note and the band captions of the title and
// heading rows, then the captions of the summary rows.
void bandcaptions(workbook::Sheet& sheet, int top, int last);
// The eleven band formulas, columns G to Q, of every data row.
void bandformulas(workbook::Sheet& sheet, int top, int last);

}  // namespace kelvor::sheetlink
