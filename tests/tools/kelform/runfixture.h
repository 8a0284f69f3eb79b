/*
 * Runs the whole program inside the test's process and hands back what it produced. A test writes
 * its files into the scratch folder, then calls run, or runkeywords to write the keyword file
 * first. Both go through a console host on two string streams, and the result carries the status,
 * both texts and the host's items. The student keywords and scores are constants that tests copy
 * before changing them.
 */
#pragma once
// Runs kelform in this process, headless, on files in a scratch folder.
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tools/kelform/kelformrun.h"

namespace kelvor::kelform::test {

struct Ran {
    // Differs from the 0 and 1 that the tests expect.
    int status = -1;
    std::string out, err;
    std::vector<std::string> items;
    // The standard output's lines.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        // The last line counts even without a line feed, and a final line feed adds no empty line.
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
};

// CR LF after every line.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class RunTest : public kelvor::test::ScratchFolderTest {
protected:
    Ran run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        ConsoleHost host(out, err);
        // These names show up in the log and the items: "true" as the editor, the other two in the
        // Restart and Kelvor entries.
        RunSetup setup{args, dir, {{"true", {}}, {"/p/kelform", {}}, {"/p/minikel", {}}}, true};
        const RunOutcome outcome = kelformrun(host, setup);
        return {outcome.status, out.str(), err.str(), host.items};
    }
    // The keyword file kw.txt, then a run with it.
    Ran runkeywords(const std::vector<std::string>& keywords, std::vector<std::string> args = {"kw.txt"}) {
        write("kw.txt", crlf(keywords));
        return run(args);
    }
    void write(const std::string& name, const std::string& text) { kelvor::test::writefile(dir + "/" + name, text); }
    std::string read(const std::string& name) { return kelvor::test::readfile(dir + "/" + name); }
};

// The two students and two tasks.
inline const std::vector<std::string> kStudentKeywords = {
    "$Input = scores.txt",  "$Spoutput = spec.txt",     "$Output = ratings.txt", "$Facets = 2",
    "$FL = 1, Students",    "$FL = 2, Tasks",           "$SE = \" \"",           "$B",
    "$LABEL = 1, $C1, $C2", "$LABEL = 2, 1, \"Essay\"", "$RATING = $C3",         "$LABEL = 2, 2, \"Letter\"",
    "$RATING = $C4"};
// Two records of four fields, the last two being the ratings of the two tasks.
inline const std::string kStudentScores = "101 Ann 4 3\r\n102 Bo 2 5\r\n";

}  // namespace kelvor::kelform::test
