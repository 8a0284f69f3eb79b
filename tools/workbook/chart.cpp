/*
 * Turns references and colour indexes into the text a workbook needs: absolute joins the sheet
 * name from quotedsheet with cell addresses built by columnletters, and palettecolour looks up a
 * colour.
 */
#include "tools/workbook/chart.h"

namespace kelvor::workbook {

std::string columnletters(int c) {
    std::string letters;
    while (c > 0) {
        // The letters have no zero digit, hence the c - 1. Column 28 gives remainder 1, "B", then
        // c = 1 gives "A" in front: "AB". A column below 1 gives "".
        int d = (c - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + d));
        c = (c - 1) / 26;
    }
    return letters;
}

static std::string quotedsheet(const std::string& name) {
    // A leading digit or any byte outside ASCII letters, digits, "_" and "." forces quotes,
    // accented letters included. Bob's data becomes 'Bob''s data'.
    bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
            plain = false;
    if (plain) return name;
    std::string q = "'";
    for (char c : name) {
        q += c;
        if (c == '\'') q += '\'';
    }
    return q + "'";
}

std::string absolute(const Reference& ref) {
    auto cell = [](int r, int c) { return "$" + columnletters(c) + "$" + std::to_string(r); };
    std::string text = quotedsheet(ref.sheet) + "!" + cell(ref.row1, ref.col1);
    // Two equal corners are written as a single cell, without the colon.
    if (ref.row2 != ref.row1 || ref.col2 != ref.col1) text += ":" + cell(ref.row2, ref.col2);
    return text;
}

std::string palettecolour(int index) {
    // The spreadsheet's standard palette, colour indexes 1 to 56.
    static const char* const palette[56] = {
        "000000", "FFFFFF", "FF0000", "00FF00", "0000FF", "FFFF00", "FF00FF", "00FFFF", "800000", "008000",
        "000080", "808000", "800080", "008080", "C0C0C0", "808080", "9999FF", "993366", "FFFFCC", "CCFFFF",
        "660066", "FF8080", "0066CC", "CCCCFF", "000080", "FF00FF", "FFFF00", "00FFFF", "800080", "800000",
        "008080", "0000FF", "00CCFF", "CCFFFF", "CCFFCC", "FFFF99", "99CCFF", "FF99CC", "CC99FF", "FFCC99",
        "3366FF", "33CCCC", "99CC00", "FFCC00", "FF9900", "FF6600", "666699", "969696", "003366", "339966",
        "003300", "333300", "993300", "993366", "333399", "333333"};
    if (index < 1 || index > 56) return "";
    return palette[index - 1];
}

}  // namespace kelvor::workbook
