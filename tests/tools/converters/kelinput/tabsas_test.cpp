// The SAS reader: .sas7bdat data sets written with ReadStat in the test.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <readstat.h>

#include "tests/tools/converters/conversiontest.h"

namespace fs = std::filesystem;

namespace kelvor::kelinput {
namespace {

// ReadStat passes its finished bytes here, with the FILE* given to readstat_begin_writing_sas7bdat
// as context. The item size is 1, so fwrite's result is a byte count, and a count below length
// tells ReadStat that the write failed.
ssize_t filewriter(const void* data, size_t length, void* context) {
    return static_cast<ssize_t>(std::fwrite(data, 1, length, static_cast<std::FILE*>(context)));
}

// Columns of numbers (a row's cell "" is a null) or of texts.
struct SasColumn {
    std::string name;
    // Chooses a string column of 8 bytes or a double column. The default lets {"id"} stand for a
    // number column.
    bool text = false;
};

// An ASSERT that fails here leaves this function but not the test that called it. A row needs a
// cell for each column, since row[i] is not checked.
void writesas(const std::string& path, const std::vector<SasColumn>& columns,
              const std::vector<std::vector<std::string>>& rows) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    readstat_writer_t* writer = readstat_writer_init();
    readstat_set_data_writer(writer, filewriter);
    std::vector<readstat_variable_t*> v;
    // Variables have to be added before writing begins. The writer owns them; v keeps their
    // pointers in column order, so that v[i] belongs to row[i].
    for (const SasColumn& c : columns)
        v.push_back(readstat_add_variable(writer, c.name.c_str(), c.text ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE,
                                          c.text ? 8 : 0));
    // The row count is declared before the first row, so it must equal the number of rows written
    // below.
    ASSERT_EQ(readstat_begin_writing_sas7bdat(writer, out, static_cast<long>(rows.size())), READSTAT_OK);
    for (const auto& row : rows) {
        readstat_begin_row(writer);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The text test comes first so that an empty text cell is stored as an empty string;
            // an empty number cell becomes a missing value and is read back as ".".
            if (columns[i].text)
                readstat_insert_string_value(writer, v[i], row[i].c_str());
            else if (row[i].empty())
                readstat_insert_missing_value(writer, v[i]);
            else
                readstat_insert_double_value(writer, v[i], std::stod(row[i]));
        }
        readstat_end_row(writer);
    }
    ASSERT_EQ(readstat_end_writing(writer), READSTAT_OK);
    // This also frees the variables v points to, so it waits until the last row is written.
    readstat_writer_free(writer);
    std::fclose(out);
}

using SasReader = test::ConversionTest;

TEST_F(SasReader, RecordsBecomeRowsUnderTheDataSetName) {
    fs::create_directories(dir + "/d");
    const std::string path = dir + "/d/wave.a.sas7bdat";
    writesas(
        path, {{"id"}, {"score"}, {"name", true}},
        {{"1", "0.5", "  Ann  "}, {"2", "-0.25", ""}, {"3", "", "Bo"}, {"4", "1e20", "C"}, {"5", "123456.789", "D"}});
    // Comes after the writing, which would change the file's time again; the first output line
    // ends in that time.
    settime(path);
    const std::vector<std::string> expected = {
        ";" + path + "\twave.a\t\tCases: 5\tVariables: 3\t" + kDate,
        ";id\tscore\tname",
        "1\t.5\tAnn",
        "2\t-.25\t",
        "3\t.\tBo",
        "4\t1E+20\tC",
        "5\t123456.789\tD",
    };
    // Just the last ending is dropped from the name: wave.a.sas7bdat gives wave.a. Numbers lose
    // the zero before the point (0.5 becomes .5).
    EXPECT_EQ(convert("SAS", path), expected);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
}

TEST_F(SasReader, ADataSetWithoutRecordsGivesItsNamesOnly) {
    const std::string path = dir + "/empty.sas7bdat";
    writesas(path, {{"x"}, {"y", true}}, {});
    const std::vector<std::string> lines = convert("SAS", path);
    ASSERT_EQ(lines.size(), 2u) << err;
    EXPECT_NE(lines[0].find("\tempty\t\tCases: 0\tVariables: 2\t"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], ";x\ty");
    EXPECT_EQ(status, 0);
}

// A file that is no data set, or only part of one: the opening step's
// message and an empty output, or the rows read before a damaged part.
TEST_F(SasReader, AnUnreadableOrCutDataSetEndsInItsMessage) {
    const std::string good = dir + "/good.sas7bdat";
    std::vector<std::vector<std::string>> rows;
    // The longest text, text1999, just fills the 8 bytes of its column.
    for (int r = 0; r < 2000; ++r) rows.push_back({std::to_string(r), "text" + std::to_string(r)});
    writesas(good, {{"n"}, {"t", true}}, rows);
    const std::string bytes = test::readfile(good);
    const std::string garbage = dir + "/garbage.sas7bdat";
    test::writefile(garbage, std::string(4096, 'x'));
    EXPECT_TRUE(convert("SAS", garbage).empty());
    EXPECT_EQ(err, "kelinput - The file " + garbage +
                       " is a text file, not a SAS data set (.sas7bdat). Data= reads text files as they are: give it "
                       "an ending such as .txt and name it in Data=.\n");
    EXPECT_EQ(status, 1);
    // The cuts fall near the start, in the middle and 10 bytes before the end.
    for (const std::size_t size : {std::size_t{100}, bytes.size() / 2, bytes.size() - 10}) {
        const std::string cut = dir + "/cut.sas7bdat";
        test::writefile(cut, bytes.substr(0, size));
        const std::vector<std::string> lines = convert("SAS", cut);
        EXPECT_EQ(status, 1) << size;
        // The whole file would give 2000 rows and 2 comment lines, so fewer than 2002 lines means
        // that rows are missing.
        EXPECT_LT(lines.size(), rows.size() + 2) << size;
        EXPECT_EQ(err.rfind("kelinput - The file " + cut + " ", 0), 0u) << size << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << size << err;
    }
}

}  // namespace
}  // namespace kelvor::kelinput
