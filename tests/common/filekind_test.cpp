// What a file is by its first bytes, as the layouts of the packages begin.
#include "common/filekind.h"

#include <gtest/gtest.h>
#include <string>

namespace kelvor {
namespace {

// A portable file: five 40-character banner lines, a 256-byte character
// table, then "SPSSPORT", the whole cut into lines of 80.
std::string portablehead() {
    std::string body(200, ' ');
    body.replace(0, 20, "ASCII SPSS PORT FILE");
    body += std::string(256, '0') + "SPSSPORTA8/20241217";
    std::string lines;
    for (std::size_t i = 0; i < body.size(); i += 80) lines += body.substr(i, 80) + "\r\n";
    return lines;
}

TEST(FileKind, FirstBytesNameThePackage) {
    struct Case {
        std::string head;
        const char* kind;
    };
    const Case cases[] = {
        {"$FL2@(#) SPSS DATA FILE", "an SPSS data file (.sav)"},
        {"$FL3@(#) IBM SPSS STATISTICS", "an SPSS data file (.sav)"},
        {"HEADER RECORD*******LIBRARY HEADER RECORD!!!!!!!", "a SAS transport file (.xpt)"},
        {std::string(12, '\0') +
             std::string("\xC2\xEA\x81\x60\xB3\x14\x11\xCF\xBD\x92\x08\x00\x09\xC7\x31\x8C\x18\x1F\x10\x11", 20),
         "a SAS data set (.sas7bdat)"},
        {"<stata_dta><header>", "a Stata data file (.dta)"},
        {std::string("PK\x03\x04\x14\0", 6), "a zip archive, such as an .xlsx workbook"},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "a compound document, such as an .xls workbook"},
        {"RDX3\nX\n", "an R workspace (.rda)"},
        {std::string("X\n\0\0\0\x03", 6), "an R object file (.rds)"},
        {"\x1F\x8B\x08\0", "a compressed file, as R writes .rda and .rds files"},
        {portablehead(), "an SPSS portable file (.por)"},
        // Text, even text that speaks of a portable file, is none of these.
        {"1,1,1,3\r\n1,1,2,2\r\n", ""},
        {"ASCII SPSS PORT FILE\r\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(filekindof(c.head), c.kind) << c.head;
}

}  // namespace
}  // namespace kelvor
