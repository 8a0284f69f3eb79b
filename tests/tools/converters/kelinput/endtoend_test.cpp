// The whole road for the Stata and workbook readers: a specification names
// a .dta file, or the second worksheet of an .xlsx file, in Data=, and
// minikel, with kelinput beside it, analyses it in batch mode.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <readstat.h>

#include "common/platform/process.h"
#include "tests/analysis/app/runminikel.h"
#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"
#include "tools/workbook/workbook.h"
#include "tools/workbook/xlsxwrite.h"

namespace fs = std::filesystem;

namespace kelvor::kelinput {
namespace {

// Four persons rate three items on 0-2: twelve responses.
constexpr int kRatings[4][3] = {{0, 1, 2}, {1, 1, 2}, {2, 1, 0}, {1, 2, 1}};

ssize_t filewriter(const void* data, size_t length, void* context) {
    return static_cast<ssize_t>(std::fwrite(data, 1, length, static_cast<std::FILE*>(context)));
}

class ConvertedData : public test::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        ::setenv("KELVOR_UNATTENDED", "1", 1);
        dir = fs::canonical(dir).string();
    }
    void analyse(const std::string& data) {
        test::writefile(dir + "/spec.txt",
                        "Title = Converted ratings\nFacets = 2\nModels = ?,?,R2\nLabels =\n"
                        "1,Persons\n1-4\n*\n2,Items\n1-3\n*\nData = " +
                            data + "\n");
        const test::ProgramRun r = test::runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const std::string report = test::readfile(dir + "/out.txt");
        EXPECT_NE(report.find("Total data lines = 12\r\n"), std::string::npos) << report;
        EXPECT_NE(report.find("Valid responses used for estimation = 12\r\n"), std::string::npos) << report;
    }
};

TEST_F(ConvertedData, MinikelAnalysesAStataFile) {
    std::FILE* out = std::fopen((dir + "/t.dta").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    readstat_writer_t* writer = readstat_writer_init();
    readstat_set_data_writer(writer, filewriter);
    readstat_writer_set_file_format_version(writer, 115);
    readstat_variable_t* v[3];
    const char* names[3] = {"person", "item", "rating"};
    for (int i = 0; i < 3; ++i) v[i] = readstat_add_variable(writer, names[i], READSTAT_TYPE_INT8, 0);
    ASSERT_EQ(readstat_begin_writing_dta(writer, out, 12), READSTAT_OK);
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 3; ++i) {
            readstat_begin_row(writer);
            readstat_insert_int8_value(writer, v[0], static_cast<int8_t>(p + 1));
            readstat_insert_int8_value(writer, v[1], static_cast<int8_t>(i + 1));
            readstat_insert_int8_value(writer, v[2], static_cast<int8_t>(kRatings[p][i]));
            readstat_end_row(writer);
        }
    ASSERT_EQ(readstat_end_writing(writer), READSTAT_OK);
    readstat_writer_free(writer);
    std::fclose(out);
    analyse("t.dta");
}

// A workbook of the ratings on worksheet `sheet`, after sheets of notes.
void ratingsbook(const std::string& path, int sheet) {
    workbook::Workbook book;
    for (int k = 1; k < sheet; ++k)
        book.addworksheet("Notes" + std::to_string(k)).at(0, 0) = workbook::Cell::oftext("not the data");
    workbook::Sheet& ratings = book.addworksheet("Ratings");
    int row = 0;
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 3; ++i, ++row) {
            ratings.at(row, 0) = workbook::Cell::ofnumber(p + 1);
            ratings.at(row, 1) = workbook::Cell::ofnumber(i + 1);
            ratings.at(row, 2) = workbook::Cell::ofnumber(kRatings[p][i]);
        }
    std::string error;
    ASSERT_TRUE(workbook::writexlsx(book, path, &error)) << error;
}

TEST_F(ConvertedData, MinikelAnalysesAWorkbook) {
    ratingsbook(dir + "/t.xlsx", 1);
    analyse("t.xlsx");
}

// xlwt writes formulas without their results: each rating is
// MOD(person*3+rating,3), which LibreOffice computes as the same ratings.
TEST_F(ConvertedData, MinikelAnalysesRatingsThatAreFormulasWithoutResults) {
    fs::copy_file(std::string(KELVOR_FIXTURES) + "/xlwt-mod-ratings.xls", dir + "/t.xls");
    analyse("t.xls");
}

// "t.xlsx(2)" names the workbook t.xlsx and its second worksheet.
TEST_F(ConvertedData, MinikelAnalysesTheSecondWorksheetOfAWorkbook) {
    ratingsbook(dir + "/t.xlsx", 2);
    analyse("t.xlsx(2)");
}

// A refused conversion, a refused data file and a refused data line say
// what is wrong in the user's terms: the converter's refusal, what the file
// is, the workbook's row and sheet.
TEST_F(ConvertedData, RefusalsNameTheFileAndWhatIsWrong) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;  // in the report, in this order
    };
    const std::string stata14 = test::readfile(std::string(KELVOR_FIXTURES) + "/haven-v14-tagged.dta");
    const std::string headings = test::readfile(std::string(KELVOR_FIXTURES) + "/openpyxl-formulas-uncached.xlsx");
    const Case cases[] = {
        {"v14.dta",
         stata14,
         {"Error F58: The Stata file " + dir +
          "/v14.dta: STATA 14 and later not supported. In STATA: . saveold filename13, version(13) then in Kelvor: "
          "Data=filename13.dta\r\n"}},
        {"cut.dta",
         stata14.substr(0, 0),
         {"Error F58: The file " + dir +
          "/cut.dta is empty. Save the data again from Stata as a .dta file of version 13 or earlier, and name that "
          "file in Data=.\r\n"}},
        {"notsav.sav",
         "person,item\r\n1,2\r\n",
         {"Error F58: The file " + dir +
          "/notsav.sav is a text file, not an SPSS data file (.sav). Data= reads text files as they are: give it an "
          "ending such as .txt and name it in Data=.\r\n"}},
        {"d.xpt",
         test::readfile(std::string(KELVOR_FIXTURES) + "/haven-sas-transport.xpt"),
         {"Error F44: The data file d.xpt is a SAS transport file (.xpt), which is not read: open it in SAS or R "
          "and save it as a SAS data set (.sas7bdat), a Stata file (.dta) or text, and name that file in Data=."}},
        // Refused before it is read: a portable file is text, but not data lines.
        {"x.por",
         test::readfile(std::string(KELVOR_FIXTURES) + "/pspp-portable.por"),
         {"Error F44: The data file x.por is an SPSS portable file (.por), which is not read: open it in SPSS or "
          "PSPP, save it as an SPSS data file (.sav), and name the .sav file in Data=."}},
        {"d.rds",
         test::readfile(std::string(KELVOR_FIXTURES) + "/haven-object.rds"),
         {"Error F58: Cannot read d.rds: an .rds file holds one R object saved by saveRDS(). In R, read it and save it "
          "as an .rda file, for example x <- readRDS(\"d.rds\"); save(x, file = \"data.rda\"), then name the .rda "
          "file.\r\n"}},
        // An SPSS data file with the wrong ending.
        {"s.dta",
         test::readfile(std::string(KELVOR_FIXTURES) + "/pspp-decimals.sav"),
         {"Error F58: The file " + dir +
          "/s.dta is not a Stata data file (.dta); it is an SPSS data file (.sav). Give it the ending .sav and name "
          "it in Data=.\r\n"}},
        {"bin.txt",
         std::string("1,2,\0\x01", 6),
         {"Error F44: The data file bin.txt is not text. Data= reads text files and, by their file endings, "
          ".xlsx, .xls, .sav, .dta, .sas7bdat and .rda files."}},
        {"t.xlsx",
         headings,
         {"Warning: the formula in cell F4 of sheet Ratings cannot be evaluated; the cell is read as empty.",
          "Data line in row 1 of t.xlsx, sheet 1 is: person\titem\trater\trating\tdouble",
          "Error F231: Invalid element number.",
          "kelinput passes every row of the worksheet as data, a row of headings too."}},
    };
    for (const Case& c : cases) {
        test::writefile(dir + "/" + c.name, c.bytes);
        fs::remove(dir + "/out.txt");
        test::writefile(dir + "/spec.txt",
                        "Title = Refused\nFacets = 2\nModels = ?,?,R2\nData = " + std::string(c.name) + "\n");
        const test::ProgramRun r = test::runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir);
        // A refused input halts the run (status 1), and the report says why:
        // a stopped run (status 2) would keep the earlier report.
        EXPECT_EQ(r.status, 1) << c.name << r.out << r.err;
        const std::string report = test::readfile(dir + "/out.txt");
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            at = report.find(line, at);
            EXPECT_NE(at, std::string::npos) << c.name << ": " << line << "\n" << report;
            if (at == std::string::npos) break;
        }
        EXPECT_EQ(report.find("Excel-related error"), std::string::npos) << c.name;
        EXPECT_EQ(report.find("/kelvor-"), std::string::npos) << c.name;  // no temporary file named
    }
}

// kelinput's one line is F58's text, in the report and on standard error,
// and only it: not the toolkit's warnings, not the converted file's name as
// a data line. The run's work folder goes, whatever kelinput left in it.
TEST_F(ConvertedData, EachRefusedConversionIsOneF58Line) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string line;  // the start of what follows "Error F58: "
        bool needsr;
    };
    const std::string sav = test::readfile(std::string(KELVOR_FIXTURES) + "/pspp-decimals.sav");
    const std::string r =
        "Save the data again in R with save(), for example save(x, file = \"data.rda\"), and name "
        "that file in Data=.";
    const Case cases[] = {
        {"e.rda", "", "The file " + dir + "/e.rda is empty. " + r, true},
        {"s.rda", sav,
         "The file " + dir +
             "/s.rda is not an R workspace (.rda); it is an SPSS data file (.sav). Give it the ending .sav and name it "
             "in Data=.",
         true},
        {"e.sav", "",
         "The file " + dir +
             "/e.sav is empty. Save the data again from SPSS or PSPP as an SPSS data file (.sav), and name that file "
             "in Data=.",
         false},
        {"t.sav", "person,item\r\n1,2\r\n",
         "The file " + dir +
             "/t.sav is a text file, not an SPSS data file (.sav). Data= reads text files as they are: give it an "
             "ending such as .txt and name it in Data=.",
         false},
        {"c.sav", sav.substr(0, sav.size() - 20),
         "The file " + dir + "/c.sav is an SPSS data file (.sav) cut short: ", false},
    };
    const std::string tmp = dir + "/tmp";
    for (const Case& c : cases) {
        if (c.needsr && platform::findProgram("Rscript").empty()) continue;
        test::writefile(dir + "/" + c.name, c.bytes);
        fs::remove(dir + "/out.txt");
        fs::create_directories(tmp);
        test::writefile(dir + "/spec.txt",
                        "Title = Refused\nFacets = 2\nModels = ?,?,R2\nData = " + std::string(c.name) + "\n");
        const test::ProgramRun run = test::runminikel({"spec.txt", "out.txt", "BATCH=Y"}, dir, {"TMPDIR=" + tmp}, {});
        EXPECT_EQ(run.status, 1) << c.name << run.out << run.err;
        const std::string report = test::readfile(dir + "/out.txt");
        const std::string error = "Error F58: " + c.line;
        const std::size_t at = report.find(error);
        EXPECT_NE(at, std::string::npos) << c.name << "\n" << report;
        EXPECT_EQ(report.find(error, at + 1), std::string::npos) << c.name;
        EXPECT_NE(run.err.find(error), std::string::npos) << c.name << "\n" << run.err;
        for (const char* noise : {"Excel-related error", "Data line in", "QStandardPaths"}) {
            EXPECT_EQ(report.find(noise), std::string::npos) << c.name << ": " << noise;
            EXPECT_EQ(run.err.find(noise), std::string::npos) << c.name << ": " << noise;
        }
        EXPECT_TRUE(fs::is_empty(tmp)) << c.name;
    }
}

// A kelinput that crashes gives no reason: F58 says how it ended, the
// toolkit's warning stays out, and the run's work folder goes with what
// kelinput left in it. Minikel runs here beside a stand-in that crashes.
TEST_F(ConvertedData, ACrashedConversionIsSaidAndLeavesNoWorkFolder) {
    const std::string program = dir + "/minikel";
    fs::copy_file(MINIKEL_PATH, program);
    test::writefile(dir + "/kelinput",
                    "#!/bin/sh\n: > \"$(dirname \"$1\")/.kelvor-ABCDEF\"\n"
                    "echo 'QStandardPaths: XDG_RUNTIME_DIR not set' >&2\nkill -SEGV $$\n");
    fs::permissions(dir + "/kelinput", fs::perms::owner_all);
    test::writefile(dir + "/d.sav", "1,1,1\n");
    test::writefile(dir + "/spec.txt", "Title = Crash\nFacets = 2\nModels = ?,?,R2\nData = d.sav\n");
    const std::string tmp = dir + "/tmp";
    fs::create_directories(tmp);
    const test::ProgramRun run = test::runprogram(program, {"spec.txt", "out.txt", "BATCH=Y"}, dir, {"TMPDIR=" + tmp});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    const std::string error =
        "Error F58: The conversion of d.sav failed: kelinput ended on signal 11 (Segmentation fault) without "
        "converting it.";
    EXPECT_NE(test::readfile(dir + "/out.txt").find(error), std::string::npos);
    EXPECT_NE(run.err.find(error), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("QStandardPaths"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(tmp));
}

}  // namespace
}  // namespace kelvor::kelinput
