// Keyword lines at parse time: the command table, single-use commands,
// assignments, the format program and its block table.
#include "tools/kelform/keywords.h"

#include <gtest/gtest.h>

#include "common/textutil.h"
#include "tests/tools/kelform/loghost.h"
#include "tools/kelform/variablelist.h"

using namespace kelvor::kelform;
using kelvor::kelform::test::RecordingLog;

namespace {

// Reads keyword lines the way the run does: numbered, split, keyword in upper case.
struct Parser {
    std::string line(const std::string& raw) {
        ++controlvalues[kKeywordLine];
        std::string rest = raw;
        const std::string problem = splitkeyline(count, rest, fields, false);
        if (!problem.empty()) return problem;
        return handlekeyline(log, file, controlvalues, variablelist, kelvor::asciiupper(fields[0]), fields, count, raw);
    }
    // The first failing line's message, or empty text.
    std::string lines(const std::vector<std::string>& raws) {
        for (const std::string& raw : raws) {
            std::string message = line(raw);
            if (!message.empty()) return message;
        }
        return {};
    }
    RecordingLog log;
    KeywordFile file;
    ControlValues controlvalues = startcontrolvalues();
    std::string variablelist;
    FieldList fields;
    int count = 0;
};

// Builds one entry as the stored program holds it: the mark first, then the text, so entries can
// simply be joined.
std::string entry(const std::string& text) { return std::string(1, kEntryMark) + text; }

}  // namespace

TEST(Keywords, CommandTableByLeadingLetters) {
    struct Case {
        const char* keyword;
        Command command;
    };
    // An abbreviation too short to tell commands apart gives none, as "$SP" does with "$SPINPUT"
    // and "$SPE" both in use. Letters after the recognised start are not compared, so "$AFOO" is
    // still again and "$RANDOM" is rating.
    const Case cases[] = {
        {"$S", Command::none},           {"$I", Command::none},         {"$E", Command::none},
        {"$SP", Command::none},          {"$AFOO", Command::again},     {"$AGAIN", Command::again},
        {"$ELSEIF", Command::elseif},    {"$ELSE", Command::elseblock}, {"$ENDIF", Command::endif},
        {"$TITLE", Command::headertext}, {"$RANDOM", Command::rating},  {"$SPINPUT", Command::spinput},
        {"$SPE", Command::specline},     {"$SEP", Command::separator},  {"$INPUT", Command::input},
        {"$FACETS", Command::facets},    {"$FL", Command::facetlabel},  {"$OUT", Command::output},
    };
    for (const Case& c : cases) EXPECT_EQ(findcommand(c.keyword), c.command) << c.keyword;

    for (const char* raw : {"$S", "$I", "$E", "$SP = 1"}) {
        Parser p;
        EXPECT_EQ(p.line(raw), "Unknown or too abbreviated keyword") << raw;
        EXPECT_EQ(p.log.all().back(), std::string("in: ") + raw);
    }
}

TEST(Keywords, SingleUseCommandsAndFacets) {
    Parser p;
    // A value may be a variable, so $Input takes the text held by NAME, while out.txt is no
    // variable and is used as written. The length 2.5 rounds to 3. The second $Facets is not an
    // error: the run goes on, the first value stays and only a log line tells of it.
    EXPECT_EQ(p.lines({"NAME = \"data.txt\"", "$Input = NAME", "$Output = out.txt", "$Spoutput=\"spec file.txt\"",
                       "$Length = 2.5", "$Facets = 3", "x = 1", "$Facets = 4"}),
              "");
    EXPECT_EQ(p.file.input, "data.txt");
    EXPECT_EQ(p.file.output, "out.txt");
    EXPECT_EQ(p.file.spoutput, "spec file.txt");
    EXPECT_EQ(p.file.recordlength, 3);
    EXPECT_EQ(p.controlvalues[kFacets], 3);
    EXPECT_EQ(p.file.headers, std::vector<std::string>{"Facets = 3"});
    EXPECT_EQ(p.log.all(), std::vector<std::string>{"Duplicate keyword ignored in line: 8 keyword is: $Facets = 4"});

    // Each range check needs its own Parser, because a second $Facets in the same one is ignored
    // as a duplicate.
    Parser zero;
    EXPECT_EQ(zero.line("$Facets = 0"), "Valid facet range is 1 thru 255.  You specified 0");
    Parser big;
    EXPECT_EQ(big.line("$Facets = 256"), "Valid facet range is 1 thru 255.  You specified 256");
    Parser empty;
    EXPECT_EQ(empty.line("$Output ="), "Expected format is: keyword = value");
}

TEST(Keywords, AssignmentErrors) {
    struct Case {
        const char* raw;
        const char* message;
        std::vector<std::string> tail;  // the last lines of the report
    };
    // The "v" line points at the faulty column of the text below it: two blanks put it over the
    // underscore, third in AB_C, and one blank puts it over the star in "5*".
    const Case cases[] = {
        {"9A = 5", "Commands start with $  Variable names with A-Z", {"v", "9A", "Last keyword line: 9A = 5"}},
        {"AB_C = 1", "Variable names can only comprise A-Z and 0-9", {"  v", "AB_C", "Last keyword line: AB_C = 1"}},
        {"1,2,3",
         "Variables must be of format: name = expression",
         {"(Kelform:) Variables must be of format: name = expression  (in line 1)", "in: 1,2,3"}},
        {"= 5",
         "Keyword or Variable name expected",
         {"(Kelform:) Keyword or Variable name expected  (in line 1)", "Last keyword line: = 5"}},
        {"X = 5*", "Invalid trailing operator: 5*", {" v", "5*", "Last keyword line: X = 5*"}},
    };
    for (const Case& c : cases) {
        Parser p;
        EXPECT_EQ(p.line(c.raw), c.message) << c.raw;
        const auto all = p.log.all();
        // Stops here when the report is too short, since the subtraction below would otherwise
        // step before the start of the vector.
        ASSERT_GE(all.size(), c.tail.size()) << c.raw;
        EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<long>(c.tail.size()), all.end()), c.tail) << c.raw;
    }

    // Names are stored in upper case, so "b" is found as "B". The variable list holds the computed
    // 10, but the program keeps the expression "A1 * 2" as text.
    Parser p;
    EXPECT_EQ(p.lines({"A1 = 5", "b = A1 * 2"}), "");
    std::string value;
    ASSERT_EQ(findvariable(p.variablelist, "B", value), VariableLookup::found);
    EXPECT_EQ(value, "10");
    EXPECT_EQ(p.file.program, entry("A1=5") + entry("B=A1 * 2"));
}

TEST(Keywords, KeptLinesAndFlags) {
    Parser p;
    EXPECT_EQ(p.lines({"$FL = 2, Judges", "V = 1", "$FL = 1, \"x\", V", "$W = 0", "$N", "$RATING = 3, 2",
                       "$LABEL = 1, , Anne", "$T = x", "$G", "$B", "$SPE = \"Title = X\"", "$SE = Tab"}),
              "");
    // $FL with just a number and a name fills the name table and adds no program entry. With a
    // third value the line goes into the program instead, and name slot 1 stays empty.
    EXPECT_EQ(p.file.facetnames[2], "Judges");
    EXPECT_EQ(p.file.facetnames[1], "");
    // Entries are stored in a normal form: blanks around the equals sign and commas go, "$N" gains
    // an equals sign, and the empty middle field of $LABEL survives as ",,". The lines after $T
    // set flags, a header or the separator and leave no entry. $W does both: it is kept and also
    // switches label warnings off at once.
    EXPECT_EQ(p.file.program, entry("V=1") + entry("$FL=1,\"x\",V") + entry("$W=0") + entry("$N=") +
                                  entry("$RATING=3,2") + entry("$LABEL=1,,Anne") + entry("$T=x"));
    EXPECT_EQ(p.controlvalues[kLabelWarnings], 0);
    EXPECT_TRUE(p.file.ratingcommand);
    EXPECT_TRUE(p.file.skiplabelpass);
    EXPECT_TRUE(p.file.batch);
    EXPECT_EQ(p.file.headers, std::vector<std::string>{"Title = X"});
    EXPECT_EQ(p.controlvalues[kSeparator], '\t');

    Parser semicolon;
    EXPECT_EQ(semicolon.line("$SE = \";\""), "");
    EXPECT_EQ(semicolon.controlvalues[kSeparator], ';');

    struct Case {
        const char* raw;
        const char* message;
    };
    // The fourth value in "1, , , x" does not make up for an empty element number and name
    // together, so counting fields would not be enough for $LABEL.
    const Case errors[] = {
        {"$RATING = 1, 2, 3", "Format must be $RATING = value [,replications]"},
        {"$LABEL = 1", "Format must be $LABEL = facet number, element number, element name, ..."},
        {"$LABEL = 1, , , x", "Format must be $LABEL = facet number, element number, element name, ..."},
        {"$T", "Expected format is: keyword = value"},
        {"$FL = 0, x", "Facet number outside range 1 thru 255:0"},
    };
    for (const Case& c : errors) {
        Parser q;
        EXPECT_EQ(q.line(c.raw), c.message) << c.raw;
    }
}

TEST(Keywords, IfElseifBlockTable) {
    Parser p;
    EXPECT_EQ(
        p.lines({"$IF = A=1", "$P = \"one\"", "$ELSEIF = A=2", "$P = \"two\"", "$ELSE", "$P = \"other\"", "$ENDIF"}),
        "");
    // One $ELSEIF line becomes two entries, an $ELSE and a new $IF, both carrying the condition.
    // $ENDIF adds none.
    const std::vector<std::string> entries = {"$IF=A=1",    "$P=\"one\"", "$ELSE=A=2",   "$IF=A=2",
                                              "$P=\"two\"", "$ELSE=",     "$P=\"other\""};
    std::string program;
    std::vector<std::int32_t> starts;  // where each entry's text begins
    for (const std::string& e : entries) {
        program += kEntryMark;
        // Positions are 1-based, hence the plus one. The first mark is character 1 and its text
        // begins at 2; "$IF=A=1" fills 2 to 8, the next mark is 9, so the second entry starts at
        // 10.
        starts.push_back(static_cast<std::int32_t>(program.size()) + 1);
        program += e;
    }
    // Where the text of a following entry would begin: one past the end for its mark, one more for
    // the text.
    const std::int32_t after = static_cast<std::int32_t>(program.size()) + 2;
    EXPECT_EQ(p.file.program, program);
    ASSERT_EQ(p.file.blocks.size(), 2u);
    EXPECT_EQ(p.file.blocks[0].kind, BlockKind::ifblock);
    EXPECT_EQ(p.file.blocks[0].start, starts[1]);
    // The else position is the entry after "$ELSE=A=2", the nested "$IF=A=2", so a false first
    // condition leads straight to the second one.
    EXPECT_EQ(p.file.blocks[0].elsepos, starts[3]);
    EXPECT_EQ(p.file.blocks[0].end, after);
    EXPECT_EQ(p.file.blocks[1].kind, BlockKind::elseifblock);
    EXPECT_EQ(p.file.blocks[1].start, starts[4]);
    EXPECT_EQ(p.file.blocks[1].elsepos, starts[6]);
    // A single $ENDIF closes the whole chain, giving both blocks the same end and bringing the
    // depth back to 0.
    EXPECT_EQ(p.file.blocks[1].end, after);
    EXPECT_EQ(p.file.depth, 0);
}

TEST(Keywords, DoLoopsAndBlockLimits) {
    Parser p;
    EXPECT_EQ(p.lines({"$DO = 3", "$N", "$AGAIN"}), "");
    ASSERT_EQ(p.file.blocks.size(), 1u);
    EXPECT_EQ(p.file.blocks[0].kind, BlockKind::loop);
    EXPECT_EQ(p.file.blocks[0].start, 6 + 2);  // where the text after "\5$DO=3" begins
    EXPECT_EQ(p.file.blocks[0].end, static_cast<std::int32_t>(p.file.program.size()) + 2);

    Parser many;
    std::vector<std::string> lines(500, "$DO = 2");
    EXPECT_EQ(many.lines(lines), "");
    // The refused 501st loop must leave the depth at 500, so that the next $AGAIN still closes the
    // innermost accepted loop.
    EXPECT_EQ(many.line("$DO = 2"), "$DO exhausts stack");
    EXPECT_EQ(many.file.depth, 500);
    EXPECT_EQ(many.line("$AGAIN"), "");

    // Closed blocks keep their place in the table. Here 250 finished $IF blocks and 250 open loops
    // make 500, so the next $IF is refused although only 250 blocks are open.
    Parser ifs;
    for (int k = 0; k < 250; ++k) ASSERT_EQ(ifs.lines({"$IF = 1", "$ENDIF"}), "");
    EXPECT_EQ(ifs.lines(std::vector<std::string>(250, "$DO = 1")), "");
    EXPECT_EQ(ifs.line("$IF = 1"), "$IF exhausts stack");

    struct Case {
        std::vector<std::string> lines;
        const char* message;
    };
    // A closing command must fit the innermost open block, so $AGAIN inside an $IF fails just as
    // it does with nothing open. The last line of each case is the one that fails, because lines()
    // stops at the first message.
    const Case cases[] = {
        {{"$DO = 1", "$ENDIF"}, "Unmatched $IF - $ENDIF"},
        {{"$IF = 1", "$AGAIN"}, "Unmatched $DO - $AGAIN"},
        {{"$AGAIN"}, "Unmatched $DO - $AGAIN"},
        {{"$ENDIF"}, "Unmatched $IF - $ENDIF"},
        {{"$ELSE"}, "Unmatched $IF - $ELSE"},
        {{"$IF = 1", "$ELSE", "$ELSE"}, "Unmatched $ELSE"},
        {{"$DO"}, "$DO invalid format"},
        {{"$DO = 1", "$AGAIN = 2"}, "$AGAIN invalid format"},
        {{"$IF"}, "$IF invalid format"},
        {{"$IF = 1", "$ELSE = 2"}, "$ELSE invalid format"},
        {{"$IF = 1", "$ELSEIF"}, "$ELSEIF invalid format"},
        {{"$IF = 1", "$ENDIF = 1"}, "$ENDIF invalid format"},
    };
    for (const Case& c : cases) {
        Parser q;
        EXPECT_EQ(q.lines(c.lines), c.message) << c.lines.back();
    }
}
