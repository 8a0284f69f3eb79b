// The built program, run as a user's script would: headless, in a scratch
// folder, its files and exit status.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "tests/support/runprogram.h"
#include "tests/tools/kelform/runfixture.h"

using namespace kelvor::kelform::test;

namespace {

class KelformProgram : public RunTest {
protected:
    int program(const std::string& arguments) {
        const std::string command =
            "cd '" + dir + "' && KELVOR_UNATTENDED=1 '" KELFORM_PATH "' " + arguments + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace

TEST_F(KelformProgram, TheDocumentedExample) {
    write("scores.txt", kStudentScores);
    write("kw.txt", crlf(kStudentKeywords));
    ASSERT_EQ(program("kw.txt"), 0) << read("out.txt") << read("err.txt");
    EXPECT_EQ(read("err.txt"), "");
    EXPECT_EQ(read("ratings.txt"), crlf({"101,1-2,4,3", "102,1-2,2,5"}));
    const std::string spec = read("spec.txt");
    EXPECT_EQ(spec.substr(0, 18), "; KELFORM 3.87.0\r\n");
    EXPECT_NE(spec.find("\r\n; from Keyword file: kw.txt\r\nFacets = 2\r\nData file = ratings.txt\r\n"),
              std::string::npos);
    const std::string out = read("out.txt");
    const std::string tail = "Number of ratings = 4 Lines of data =  2\n";
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_NE(out.find("Input file lines: 2\nInput file line groups: 2\n"), std::string::npos);
}

// A CSV file as spreadsheets write it: a heading, names with quotes, commas
// and accents, CR LF. Every person stays apart and Minikel counts every rating.
TEST_F(KelformProgram, ARealisticCsvBecomesDataThatMinikelAnalysesWhole) {
    write("ratings.csv", crlf({"name,item,rating", "\"Smith, J.\",1,3", "\"Smith, J.\",2,2", "O\"Hara,1,2",
                               "O\"Hara,2,1", "\"D\"\"Arcy, \xC3\x89mile\",1,4", "\"D\"\"Arcy, \xC3\x89mile\",2,3",
                               "B\xC3\xB6hm,1,1", "B\xC3\xB6hm,2,2"}));
    write("kw.txt", crlf({"$Input = ratings.csv", "$Spoutput = spec.txt", "$Output = data.txt", "$Facets = 2",
                          "$SE = \",\"", "$FL = 1, Persons", "$FL = 2, Items", "$IF = ($L > 1)", "$LABEL = 1, , $C1",
                          "$LABEL = 2, $C2", "$RATING = $C3", "$ENDIF"}));
    ASSERT_EQ(program("kw.txt"), 0) << read("out.txt") << read("err.txt");
    const std::string spec = read("spec.txt");
    EXPECT_NE(spec.find("1,Persons\r\n1=B\xC3\xB6hm\r\n2=D\"Arcy, \xC3\x89mile\r\n3=O\"Hara\r\n4=Smith, J.\r\n*\r\n"),
              std::string::npos)
        << spec;
    EXPECT_EQ(read("data.txt"), crlf({"4,1-2,3,2", "3,1-2,2,1", "2,1-2,4,3", "1,1-2,1,2"}));
    const std::string command =
        "cd '" + dir + "' && KELVOR_UNATTENDED=1 '" MINIKEL_PATH "' spec.txt report.txt >minikel.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read("minikel.txt");
    EXPECT_NE(read("report.txt").find("Valid responses used for estimation = 8"), std::string::npos);
}

TEST_F(KelformProgram, AnErrorEndsWithStatusOne) {
    write("kw.txt", crlf({"$Input = x.txt", "$Facets = 0"}));
    EXPECT_EQ(program("kw.txt"), 1);
    const std::string err = read("err.txt");
    EXPECT_NE(err.find("(Kelform:) Valid facet range is 1 thru 255.  You specified 0  (in line 2)\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(program("missing.txt"), 1);
    EXPECT_EQ(read("err.txt"), "Keyword file: missing.txt not found, please re-enter:\n");
}

// A stop signal while the output is written: status 2, the older files as
// they were and no temporary file left.
TEST_F(KelformProgram, AStopSignalKeepsTheOlderFiles) {
    std::string scores;
    for (int i = 0; i < 200000; ++i) scores += std::to_string(100000 + i) + " N" + std::to_string(i) + " 4 3\r\n";
    write("scores.txt", scores);
    write("kw.txt", crlf(kStudentKeywords));
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        write("spec.txt", "older spec");
        write("ratings.txt", "older ratings");
        EXPECT_EQ(kelvor::test::stopwhilewriting(KELFORM_PATH, {"kw.txt"}, dir, dir, signal), 2) << signal;
        EXPECT_EQ(read("spec.txt"), "older spec");
        EXPECT_EQ(read("ratings.txt"), "older ratings");
        EXPECT_FALSE(kelvor::test::hastemporary(dir));
    }
}

TEST_F(KelformProgram, TheBundledExampleRunsInBatchMode) {
    for (const char* name : {"kelform-keywords.txt", "kelform-scores.txt"})
        write(name, kelvor::test::readfile(std::string(KELVOR_EXAMPLES) + "/" + name));
    ASSERT_EQ(program("kelform-keywords.txt"), 0) << read("out.txt") << read("err.txt");
    EXPECT_EQ(read("err.txt"), "");
    // Its lines end as a Linux editor writes them, which is no fault.
    const std::string out = read("out.txt");
    EXPECT_NE(out.find("End-of-line codes detected: LF\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Non-standard"), std::string::npos) << out;
    // Eight students, three tasks each: one data line per student.
    EXPECT_EQ(read("kelform-ratings.txt"), crlf({"101,1-3,4,3,5", "102,1-3,2,3,2", "103,1-3,5,4,4", "104,1-3,3,2,3",
                                                 "105,1-3,4,5,4", "106,1-3,1,2,2", "107,1-3,3,4,3", "108,1-3,2,1,3"}));
    const std::string spec = read("kelform-spec.txt");
    EXPECT_NE(spec.find("Facets = 2\r\nData file = kelform-ratings.txt\r\n"), std::string::npos) << spec;
}

// With its window (offscreen), kelform opens the specification in the editor
// at the end of the run and stays open; the editor, ended, is collected at
// once, not left defunct until kelform ends.
TEST_F(KelformProgram, TheWindowCollectsTheEditorItStarted) {
    write("scores.txt", kStudentScores);
    std::vector<std::string> keywords = kStudentKeywords;
    std::erase(keywords, std::string("$B"));  // the window stays open
    write("kw.txt", crlf(keywords));
    write("editor.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > edited.tmp && mv edited.tmp edited\n");
    ::chmod((dir + "/editor.sh").c_str(), 0755);
    bool edited = false;
    std::vector<std::string> left;
    const kelvor::test::ProgramRun run = kelvor::test::runprogram(
        KELFORM_PATH, {"kw.txt"}, dir,
        {"QT_QPA_PLATFORM=offscreen", "DISPLAY=:kelvor-offscreen", "VISUAL=" + dir + "/editor.sh"},
        [&](pid_t child, const std::string&) {
            for (int i = 0; i < 300 && !edited; ++i) {
                edited = std::filesystem::exists(dir + "/edited");
                if (!edited) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            left = kelvor::test::defunctafterwait(child);
            ::kill(child, SIGTERM);
        });
    ASSERT_TRUE(edited) << run.err;
    EXPECT_EQ(read("edited"), dir + "/spec.txt\n");
    EXPECT_TRUE(left.empty()) << left.size() << " defunct: " << (left.empty() ? "" : left[0]);
}
