#pragma once
// .sav files for the converter tests, written and read back with ReadStat.
#include <string>
#include <vector>

namespace kelvor::test {

struct SavColumn {
    std::string name;
    int width = 0;       // 0 numeric, else text of that many bytes
    std::string format;  // "F8.2"; empty: ReadStat's own
    std::string label;
};

// Rows hold one cell per column: text for a text column, a number for a
// numeric one, "" for system-missing.
struct SavFile {
    std::string filelabel;
    std::vector<SavColumn> columns;
    std::vector<std::vector<std::string>> rows;
    bool compressed = false;
};

void writesav(const std::string& path, const SavFile& file);

// What ReadStat reads from a .sav: numbers in their shortest text
// ("250", "-1.5"), "SYSMIS" for system-missing.
struct SavRead {
    int error = 0;
    std::string filelabel;
    bool compressed = false;
    int casecount = -1;
    std::vector<std::string> names, formats, labels;
    std::vector<std::vector<std::string>> rows;
};
SavRead readsav(const std::string& path);

// Overwrites the case count in the file header (-1: unknown).
void setsavcasecount(const std::string& path, int count);

}  // namespace kelvor::test
