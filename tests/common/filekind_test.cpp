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
        FileKind kind;
        const char* phrase;
    };
    const Case cases[] = {
        {"$FL2@(#) SPSS DATA FILE", FileKind::spssdata, "an SPSS data file (.sav)"},
        {"$FL3@(#) IBM SPSS STATISTICS", FileKind::spssdata, "an SPSS data file (.sav)"},
        {"HEADER RECORD*******LIBRARY HEADER RECORD!!!!!!!", FileKind::sastransport, "a SAS transport file (.xpt)"},
        {std::string(12, '\0') +
             std::string("\xC2\xEA\x81\x60\xB3\x14\x11\xCF\xBD\x92\x08\x00\x09\xC7\x31\x8C\x18\x1F\x10\x11", 20),
         FileKind::sasdataset, "a SAS data set (.sas7bdat)"},
        {"<stata_dta><header>", FileKind::statadata, "a Stata data file (.dta)"},
        {std::string("PK\x03\x04\x14\0", 6), FileKind::ziparchive, "a zip archive, such as an .xlsx workbook"},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", FileKind::compounddocument,
         "a compound document, such as an .xls workbook"},
        {"RDX3\nX\n", FileKind::rworkspace, "an R workspace (.rda)"},
        {std::string("X\n\0\0\0\x03", 6), FileKind::robject, "an R object file (.rds)"},
        {"\x1F\x8B\x08\0", FileKind::compressed, "a compressed file, as R writes .rda and .rds files"},
        {portablehead(), FileKind::spssportable, "an SPSS portable file (.por)"},
        // Text, even text that speaks of a portable file, is none of these.
        {"1,1,1,3\r\n1,1,2,2\r\n", FileKind::none, ""},
        {"ASCII SPSS PORT FILE\r\n", FileKind::none, ""},
        {"", FileKind::none, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filekindof(c.head), c.kind) << c.head;
        EXPECT_EQ(kindphrase(filekindof(c.head)), c.phrase) << c.head;
    }
}

// What the user is told to do with each kind, so that Data= reads it.
TEST(FileKind, EachKindSaysHowDataReadsIt) {
    struct Case {
        FileKind kind;
        const char* readable;
        bool notread;  // no reader takes it: the advice says how to save it
    };
    const Case cases[] = {
        {FileKind::spssdata, "Give it the ending .sav and name it in Data=.", false},
        {FileKind::sasdataset, "Give it the ending .sas7bdat and name it in Data=.", false},
        {FileKind::statadata, "Give it the ending .dta and name it in Data=.", false},
        {FileKind::ziparchive, "Give it the ending .xlsx and name it in Data=.", false},
        {FileKind::compounddocument, "Give it the ending .xls and name it in Data=.", false},
        {FileKind::rworkspace, "Give it the ending .rda and name it in Data=.", false},
        {FileKind::spssportable,
         "It is not read: open it in SPSS or PSPP, save it as an SPSS data file (.sav), and name the .sav file in "
         "Data=.",
         true},
        {FileKind::sastransport,
         "It is not read: open it in SAS or R and save it as a SAS data set (.sas7bdat), a Stata file (.dta) or "
         "text, and name that file in Data=.",
         true},
        {FileKind::robject,
         "In R, read it with readRDS() and save it with save() as an .rda file, then name the .rda file in Data=.",
         false},
        {FileKind::compressed, "If R saved it with save(), give it the ending .rda and name it in Data=.", false},
        {FileKind::none, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readableas(c.kind), c.readable) << kindphrase(c.kind);
        const std::string advice = notreadadvice(c.kind);
        EXPECT_EQ(!advice.empty(), c.notread) << kindphrase(c.kind);
        if (c.notread) {
            EXPECT_EQ("It is not read: " + advice + ".", c.readable);
        }
    }
}

}  // namespace
}  // namespace kelvor
