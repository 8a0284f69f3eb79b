// The request frame: the file it writes, the editor it starts, the Edit
// entry it adds and where it leaves the form, for each destination.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "analysis/core/defaults.h"
#include "analysis/core/files.h"
#include "analysis/core/reportlines.h"
#include "analysis/dialogs/dialogstate.h"
#include "analysis/dialogs/requests.h"
#include "tests/analysis/core/storetest.h"
#include "tests/analysis/dialogs/fakeservices.h"
#include "tests/support/scratch.h"

using namespace kelvor;
using test::readfile;
using test::writefile;

namespace {

// A run with default settings, recording services and two counters, which the tests read to see
// how far a request got: hidden counts the calls of the hide step and written those of the writer.
// The pair tells apart a request stopped before the form was hidden (0 and 0), one stopped between
// hiding and writing (1 and 0) and a complete one (1 and 1). The editor is set to a fixed path so
// that a started program can be compared by name.
struct FrameRun : test::StoreRun {
    test::FakeServices services;
    int hidden = 0;
    int written = 0;
    FrameRun() {
        setdefaults(a);
        a.settings.editor = "/usr/bin/editor";
    }
    // Builds a complete request for a made-up table; a test changes single members of the result
    // before running it. The hide and writer functions keep a pointer to this run, so the request
    // must not outlive it, and the run must not be copied or moved while the request is in use.
    // The kind is captured by value.
    RequestSpec table(const std::string& kind) {
        RequestSpec r;
        r.table = true;
        r.save = {"Save Table 9 as...", 97, FileFilter::table, false};
        r.prefix = "T9";
        r.fileargument = true;
        r.errorstops = false;
        r.hide = [this] { ++hidden; };
        // The writer ignores the path it is given and writes through the run's report, so the line
        // lands in the file only if the frame has opened that file as the report's output first.
        r.writer = [this](const std::string&) {
            ++written;
            RunReport(a).line("A table line");
        };
        r.kind = [kind](Destination) { return kind; };
        return r;
    }
};

TEST(RequestFrame, PermanentTableFileEditorAndOneEditEntry) {
    FrameRun r;
    const std::string path = r.dir + "/t9.txt";
    // One answer for each of the two permanent requests below; both name the same file.
    r.services.answers = {path, path};
    EXPECT_EQ(runrequest(r.a, r.services, r.table("Table 9 (x)"), Destination::permanent), FormState::unloaded);
    // The line ends in carriage return and line feed, whatever the platform.
    EXPECT_EQ(readfile(path), "A table line\r\n");
    ASSERT_EQ(r.services.started.size(), 1u);
    const test::StartedProgram& p = r.services.started[0];
    EXPECT_EQ(p.program, "/usr/bin/editor");
    // The path is the only argument because the editor setting holds a program name and no
    // options.
    EXPECT_EQ(p.args, std::vector<std::string>{path});
    EXPECT_TRUE(p.record);
    EXPECT_EQ(p.filepath, path);
    EXPECT_EQ(r.services.saves[0].title, "Save Table 9 as...");
    EXPECT_EQ(r.services.saves[0].helpcontext, 97);
    // The entry is made of "Edit ", the request's kind, " = " and the path, so the parentheses of
    // the kind come through unchanged.
    EXPECT_EQ(r.services.editentries, std::vector<std::string>{"Edit Table 9 (x) = " + path});
    EXPECT_TRUE(r.a.report.reportfilename.empty());  // file 1 closed again
    // The same file again: one entry.
    EXPECT_EQ(runrequest(r.a, r.services, r.table("Table 9 (x)"), Destination::permanent), FormState::unloaded);
    EXPECT_EQ(r.services.editentries.size(), 1u);
}

TEST(RequestFrame, TemporaryTableIsHtmExactlyWhenAsciiW) {
    for (const char* ascii : {"W", "Y", "N"}) {
        FrameRun r;
        // choiceof turns the setting's letter into its enum value, so the loop can use the same
        // letter to set the run and to state what is expected.
        r.a.settings.ascii = choiceof<TextForm>(ascii);
        EXPECT_EQ(runrequest(r.a, r.services, r.table("Table 9"), Destination::temporary), FormState::unloaded);
        ASSERT_EQ(r.services.editentries.size(), 1u);
        const std::string& e = r.services.editentries[0];
        // The entry ends with the file's path, so its last four characters are the file's ending.
        // The size test comes first because size() is unsigned: for 3 characters, 3 - 4 would wrap
        // to a huge number and substr would throw.
        const bool htm = e.size() > 4 && e.substr(e.size() - 4) == ".htm";
        EXPECT_EQ(htm, std::string(ascii) == "W") << e;
        // A temporary file gets its name from the frame, so the user is not asked for one; the
        // form is still hidden once.
        EXPECT_TRUE(r.services.saves.empty());
        EXPECT_EQ(r.hidden, 1);
    }
}

TEST(RequestFrame, ScreenHasNoEditorAndNoEntry) {
    FrameRun r;
    EXPECT_EQ(runrequest(r.a, r.services, r.table("Table 9"), Destination::screen), FormState::unloaded);
    // The writer runs for the screen as well; only the steps that need a file, the editor and the
    // Edit entry, are left out.
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(r.a.report.screenmode, 1);
    EXPECT_TRUE(r.services.started.empty());
    EXPECT_TRUE(r.services.editentries.empty());
}

// The frame's own changes of the run (the earlier error cleared, the screen
// mode) go through the host's queue and hold when the writer runs; a change
// posted before the request (a field selection's OK) is taken first, and
// nothing is left waiting.
TEST(RequestFrame, ItsChangesOfTheRunHoldForTheWriter) {
    const struct {
        Destination where;
        std::int16_t screenmode;
    } cases[] = {{Destination::screen, 1}, {Destination::temporary, 0}, {Destination::permanent, 0}};
    for (const auto& c : cases) {
        FrameRun r;
        r.services.answers = {r.dir + "/t9.txt"};
        r.a.run.errornumber = 50;
        // The run starts with the opposite mode: 1 - 1 = 0 for the screen, 1 - 0 = 1 for the
        // files. A frame that never set the mode would thus fail in every case. The cast is needed
        // because the subtraction is done in int.
        r.a.report.screenmode = static_cast<std::int16_t>(1 - c.screenmode);
        r.a.host.commands().post(HostCommand::settingschange([](Settings& s) { s.scorefields = "posted"; }));
        RequestSpec spec = r.table("Table 9");
        // -1 is neither an expected error number nor a screen mode, so a writer that never ran
        // cannot pass for a correct one.
        std::int16_t error = -1, screen = -1;
        std::string fields;
        // The values are copied while the writer runs. Looking at the run after the request
        // returned would not show whether the changes were in force in time for the writing.
        spec.writer = [&r, &error, &screen, &fields](const std::string&) {
            error = r.a.run.errornumber;
            screen = r.a.report.screenmode;
            fields = r.a.settings.scorefields;
        };
        EXPECT_EQ(runrequest(r.a, r.services, spec, c.where), FormState::unloaded);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(screen, c.screenmode);
        EXPECT_EQ(fields, "posted");
        // takeall empties the queue and returns what was in it; an empty result means the frame's
        // own changes were taken along with the posted one.
        EXPECT_TRUE(r.a.host.commands().takeall().empty());
    }
}

TEST(RequestFrame, CancelledSaveWritesNothingAndTheFormStays) {
    FrameRun r;
    r.services.answers = {""};
    EXPECT_EQ(runrequest(r.a, r.services, r.table("Table 9"), Destination::permanent), FormState::visible);
    EXPECT_EQ(r.written, 0);
    // The save dialog comes before the hiding, so a cancelled dialog has no hidden form to bring
    // back.
    EXPECT_EQ(r.hidden, 0);
    EXPECT_TRUE(r.services.started.empty());
}

TEST(RequestFrame, OpenFailureHidesTheFormWithoutEditor) {
    FrameRun r;
    // The folder "missing" does not exist and opening a file does not create it, so the open fails
    // even for a user with full rights.
    const std::string path = r.dir + "/missing/t9.txt";
    r.services.answers = {path};
    EXPECT_EQ(runrequest(r.a, r.services, r.table("Table 9"), Destination::permanent), FormState::hidden);
    EXPECT_TRUE(r.showed("Failure opening output file: " + path));
    EXPECT_EQ(r.a.run.errornumber, 50);
    // Here a name was given, so the form was already hidden when the open failed. That is why the
    // state is hidden and not visible as after a cancelled dialog.
    EXPECT_EQ(r.hidden, 1);
    EXPECT_EQ(r.written, 0);
    EXPECT_TRUE(r.services.started.empty());
    EXPECT_TRUE(r.services.editentries.empty());
    // The next request is not blocked by the error already reported.
    const std::string good = r.dir + "/t9.txt";
    r.services.answers = {good};
    // The run still carries error 50 from the failed request at this point; the frame has to clear
    // it first, or the writer would be held up by it.
    EXPECT_EQ(runrequest(r.a, r.services, r.table("Table 9"), Destination::permanent), FormState::unloaded);
    // One entry after two requests: the failed one added none.
    EXPECT_EQ(r.services.editentries.size(), 1u);
}

TEST(RequestFrame, AnInputOfTheRunIsRefused) {
    FrameRun r;
    const std::string spec = r.dir + "/spec.txt";
    // The file gets real content so that the test can tell a refusal from a file opened for
    // writing and emptied.
    writefile(spec, "Facets=2\n");
    // The frame knows the run's inputs by this list alone here; the file lying in the run's folder
    // would not be enough to have it refused.
    noteinputfile(r.a.report.inputfiles, r.a.currentfolder, spec);
    r.services.answers = {spec};
    EXPECT_EQ(runrequest(r.a, r.services, r.table("Table 9"), Destination::permanent), FormState::hidden);
    // A refused input has its own error number, 37, while a file that cannot be opened gives 50;
    // the form ends up hidden in both cases.
    EXPECT_EQ(r.a.run.errornumber, 37);
    EXPECT_TRUE(r.showed("Incompatible file usage: " + spec));
    // The refusal must come before the file is opened for output, since opening would already have
    // cut it to nothing.
    EXPECT_EQ(readfile(spec), "Facets=2\n");
    EXPECT_EQ(r.written, 0);
}

TEST(RequestFrame, OptionsMessageStopsBeforeAnything) {
    FrameRun r;
    RequestSpec spec = r.table("Table 9");
    // table() leaves this member unset, so the other tests run without an options step. Returning
    // false ends the request before the form is hidden, and the form stays for the user to
    // correct.
    spec.options = [] { return false; };
    EXPECT_EQ(runrequest(r.a, r.services, spec, Destination::temporary), FormState::visible);
    EXPECT_EQ(r.hidden, 0);
    EXPECT_EQ(r.written, 0);
}

TEST(EditorCommand, ProgramArgumentsAndPath) {
    std::string program;
    std::vector<std::string> args;
    // The quotes hold a program path with a blank together and are removed from the result. The
    // two blanks after -n add no empty argument, and the file's path is appended as one argument
    // although it contains a blank itself.
    editorcommand("\"/opt/my editor/ed\" -n  ", "/t/a b.txt", program, args);
    EXPECT_EQ(program, "/opt/my editor/ed");
    EXPECT_EQ(args, (std::vector<std::string>{"-n", "/t/a b.txt"}));
    // The same program and args are passed again: the call has to replace their contents, so no -n
    // is left over from the previous one.
    editorcommand("gedit", "/t/x", program, args);
    EXPECT_EQ(program, "gedit");
    EXPECT_EQ(args, std::vector<std::string>{"/t/x"});
    // An empty editor setting falls back to xdg-open, which leaves the choice of program to the
    // desktop.
    editorcommand("", "/t/x", program, args);
    EXPECT_EQ(program, "xdg-open");
}

// The forms' own requests on the frame.
struct FormRun : FrameRun {
    DialogState state;
    // Members are initialised in the order of their declaration, so state has to stand before the
    // context that uses it. The hide step raises the inherited counter, which lets these tests
    // read hidden just as the frame tests do.
    DialogContext context{a, services, state, [this] { ++hidden; }};
};

TEST(FormRequests, Table7MessageWritesNothing) {
    FormRun r;
    MeasurementReportsChoices c;
    // The list has the single row "All" and it is not checked, so no facet is chosen and the
    // request has nothing to report on.
    c.facets = {{"All"}, {false}};
    EXPECT_EQ(t7request(r.context, c, Destination::temporary), FormState::visible);
    EXPECT_EQ(r.services.messages, std::vector<std::string>{"Please check Facet"});
    EXPECT_EQ(r.hidden, 0);
}

TEST(FormRequests, Table4KindAndLimit) {
    FormRun r;
    r.a.settings.t4max = 40;
    // The limit is typed as text. "-7" replaces the earlier 40 and loses its sign, giving 7; the
    // sort order is stored in the settings by the same request.
    EXPECT_EQ(t4request(r.context, {"2", "uZ", "-7"}, Destination::screen), FormState::unloaded);
    EXPECT_EQ(r.a.settings.t4max, 7);
    EXPECT_EQ(r.a.settings.usort, "uZ");
}

TEST(FormRequests, AnchorFileKindFlag) {
    FormRun r;
    AnchorChoices c;
    c.anchorflags = false;
    const std::string path = r.dir + "/anc.txt";
    r.services.answers = {path};
    anchorrequest(r.context, c, Destination::permanent);
    ASSERT_EQ(r.services.saves.size(), 1u);
    EXPECT_EQ(r.services.saves[0].title, "Save Anchor File as...");
    EXPECT_EQ(r.services.saves[0].helpcontext, 581);
    // The entry's text is compared only when the request came as far as adding one. With the
    // anchor flags off, a blank stands between the parentheses of the kind.
    if (!r.services.editentries.empty()) {
        EXPECT_EQ(r.services.editentries[0], "Edit Anchorfile ( ) = " + path);
    }
}

TEST(FormRequests, SpecificationSettingsKinds) {
    FormRun r;
    // Cancelling is enough here: the title is already recorded when the dialog returns its empty
    // answer.
    r.services.answers = {""};
    specoutrequest(r.context, Destination::permanent);
    ASSERT_EQ(r.services.saves.size(), 1u);
    EXPECT_EQ(r.services.saves[0].title, "Save SpecOuthor File as...");
}

TEST(FormRequests, SimulatedFileNameBecomesTheSetting) {
    FormRun r;
    r.services.answers = {r.dir + "/sim.txt"};
    simulrequest(r.context, Destination::permanent);
    // The name from the save dialog is kept in the run's specification, beyond the request itself.
    EXPECT_EQ(r.a.spec.simulatedfile, r.dir + "/sim.txt");
}

TEST(FormRequests, QuillmarPermanentPassesTheFileToTheDesktopRule) {
    FormRun r;
    QuillmarChoices c;
    c.items = {"1 A", "2 B"};
    // One mark for each item of the list above: "1 A" is chosen for the rows, "2 B" for the
    // columns.
    c.rows = {true, false};
    c.columns = {false, true};
    c.rowanchor = c.columnanchor = true;
    c.data = 3;
    const std::string path = r.dir + "/q.htm";
    r.services.answers = {path};
    EXPECT_EQ(quillmarrequest(r.context, c, Destination::permanent), FormState::unloaded);
    ASSERT_EQ(r.services.started.size(), 1u);
    EXPECT_EQ(r.services.started[0].filepath, path);
    EXPECT_EQ(r.services.editentries, std::vector<std::string>{"Edit Quillmar control & data (YRCT) = " + path});
    // With no row marked, the same choices are refused before any output. The list of messages is
    // compared whole, so this also shows that the first request gave none.
    c.rows = {false, false};
    EXPECT_EQ(quillmarrequest(r.context, c, Destination::screen), FormState::visible);
    EXPECT_EQ(r.services.messages, std::vector<std::string>{"Please check a Facet in upper list"});
}

// Each form asks for its file with its own save dialog; cancelling it
// writes nothing and leaves the form as it was.
TEST(FormRequests, EachFormsSaveDialog) {
    // The request to run and the three things its save dialog must be given: title, help page and
    // file filter.
    struct Case {
        std::function<FormState(DialogContext&)> request;
        std::string title;
        int help;
        FileFilter filter;
    };
    const std::vector<Case> cases = {
        {[](DialogContext& c) {
             return t4request(c, {"2", "u", "3"}, Destination::permanent);
         },
         "Save Table 4 as...", 204, FileFilter::table},
        {[](DialogContext& c) { return t5request(c, Destination::permanent); }, "Save Table 5 as...", 981,
         FileFilter::table},
        {[](DialogContext& c) { return t6request(c, loadrulerschoices(c.a.settings, 1), Destination::permanent); },
         "Save Table 6 as...", 961, FileFilter::table},
        {[](DialogContext& c) {
             return t8request(c, loadscalechoices(c.a.settings, c.a.arrays, c.a.models), Destination::permanent);
         },
         "Save Table 8 as...", 981, FileFilter::table},
        {[](DialogContext& c) { return anchorrequest(c, AnchorChoices{}, Destination::permanent); },
         "Save Anchor File as...", 581, FileFilter::text},
        {[](DialogContext& c) { return simulrequest(c, Destination::permanent); }, "Save Simulated Data File as...",
         260, FileFilter::text},
        {[](DialogContext& c) { return subsetrequest(c, Destination::permanent); }, "Save Subset File as...", 223,
         FileFilter::text},
        {[](DialogContext& c) { return graphrequest(c, LayoutChoices{}, Destination::permanent); },
         "Save Graph output file as...", 162, FileFilter::text},
        {[](DialogContext& c) { return residualrequest(c, ResidualChoices{}, Destination::permanent); },
         "Save Residuals Output File as...", 111, FileFilter::text},
    };
    // Counts everything below the folder, subfolders and their files included, so a work file left
    // anywhere in the run's folder changes the number.
    const auto files = [](const std::string& dir) {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::recursive_directory_iterator(dir)) ++n;
        return n;
    };
    for (const Case& k : cases) {
        // A new run for each form keeps the recorded dialogs apart: exactly one must be there
        // afterwards.
        FormRun r;
        // Counted after the run is set up, so that files of the set-up itself are not taken for
        // output of the request.
        const std::size_t before = files(r.dir);
        r.services.answers = {""};
        EXPECT_EQ(k.request(r.context), FormState::visible) << k.title;
        ASSERT_EQ(r.services.saves.size(), 1u) << k.title;
        EXPECT_EQ(r.services.saves[0].title, k.title);
        EXPECT_EQ(r.services.saves[0].helpcontext, k.help) << k.title;
        EXPECT_EQ(r.services.saves[0].filter, k.filter) << k.title;
        EXPECT_EQ(r.hidden, 0) << k.title;
        EXPECT_EQ(files(r.dir), before) << k.title;
    }
}

TEST(FormRequests, ScoreFilesPerFacet) {
    FormRun r;
    r.layout({2, 2}, {1, 2});
    r.a.arrays.facetlabel = {"", "Persons", "Items"};
    ScoreChoices c = scoreload(r.a.settings, r.a.arrays);
    // The answer is a base name without an ending. Each facet's number and ".txt" are added to it,
    // so "scores" gives scores.1.txt and scores.2.txt, each with an editor of its own.
    r.services.answers = {r.dir + "/scores"};
    EXPECT_EQ(scorerequest(r.context, c, Destination::permanent), FormState::unloaded);
    EXPECT_EQ(r.services.editentries, (std::vector<std::string>{"Edit Score File (1) = " + r.dir + "/scores.1.txt",
                                                                "Edit Score File (2) = " + r.dir + "/scores.2.txt"}));
    EXPECT_EQ(r.services.started.size(), 2u);
}

TEST(FormRequests, ExcelScoreSkipsFacetsWithoutLabel) {
    FormRun r;
    r.layout({2, 2}, {1, 2});
    // Facet 1 has an empty label and gets no workbook. Facet 2 keeps its own number in the file
    // name: book.2.xlsx, although it is the only one written.
    r.a.arrays.facetlabel = {"", "", "Items"};
    ScoreChoices c = scoreload(r.a.settings, r.a.arrays);
    r.services.answers = {r.dir + "/book"};
    scoreexcelrequest(r.context, c);
    EXPECT_EQ(r.services.editentries,
              std::vector<std::string>{"Edit Excel Score 2 output file = " + r.dir + "/book.2.xlsx"});
}

// Each Excel request lists the workbook sheetlink writes: ".xls" of any case
// becomes ".xlsx".
TEST(FormRequests, ExcelEntriesNameTheWorkbookWritten) {
    const struct {
        const char* answer;
        std::function<FormState(DialogContext&)> request;
        std::string entry;
    } cases[] = {
        {"/resid", residualexcelrequest, "Edit Excel Residual output file = DIR/resid.xlsx"},
        {"/resid.XLS", residualexcelrequest, "Edit Excel Residual output file = DIR/resid.xlsx"},
        {"/curves.xlsx", graphexcelrequest, "Edit Excel Graph output file = DIR/curves.xlsx"},
        {"/curves.xls", graphexcelrequest, "Edit Excel Graph output file = DIR/curves.xlsx"},
    };
    for (const auto& c : cases) {
        FormRun r;
        r.services.answers = {r.dir + c.answer};
        c.request(r.context);
        std::string entry = c.entry;
        // The table of cases is built before any run has a folder, so its entries carry the mark
        // DIR, three characters long, which is replaced here by the folder of this case's run.
        entry.replace(entry.find("DIR"), 3, r.dir);
        EXPECT_EQ(r.services.editentries, std::vector<std::string>{entry}) << c.answer;
    }
}

TEST(FormRequests, ScoreRNamesAndKinds) {
    FormRun r;
    r.layout({2}, {1});
    r.a.arrays.facetlabel = {"", "Persons"};
    ScoreChoices c = scoreload(r.a.settings, r.a.arrays);
    // The facet's number goes in front of the ending given: scores.rdata becomes scores.1.rdata. A
    // run with a single facet gets the number too.
    r.services.answers = {r.dir + "/scores.rdata"};
    EXPECT_EQ(scorerrequest(r.context, c), FormState::unloaded);
    EXPECT_EQ(r.services.editentries, std::vector<std::string>{"Edit Score File (1) = " + r.dir + "/scores.1.rdata"});
}

// The score request writes the score writer's lines: facet line, heading,
// one line per element (tab-separated, as the layout chooses). The fields
// are the settings', or those a field selection posted just before the
// request, which the request takes before it writes.
TEST(FormRequests, ScoreRequestWritesTheScoreLines) {
    // The element number is written as the first column although the comment lists the average
    // first. In the heading line that column shows the facet's number, 1, and the label column
    // shows the facet's label.
    const std::string fields = "NNYNNNNNNNNNNNNNNNNNNNNNYYNNN";  // Obs.Avge, number, label
    for (const bool posted : {false, true}) {
        FormRun r;
        r.layout({2}, {1});
        r.a.arrays.facetlabel = {"", "Persons"};
        r.a.arrays.elemlabel = {"", "Ann", "Bob"};
        // Elements are counted from 1 and entry 0 stays unused, so two elements need three
        // entries; the labels and numbers are laid out the same way.
        r.a.arrays.elemstats.assign(3, ElementStats{});
        r.a.arrays.elemnumber = {0, 1, 2};
        ElementStats& ann = r.a.arrays.elemstats[1];
        ann.score = ann.count = ann.tscore = ann.tcount = 2;
        if (posted)
            r.a.host.commands().post(HostCommand::settingschange([&fields](Settings& s) { s.scorefields = fields; }));
        else
            r.a.settings.scorefields = fields;
        // Bob has no observations, and omitting such elements would leave only Ann's line in the
        // file.
        r.a.settings.omitunobserved = YesNo::no;
        // In the posted case the new fields still wait in the queue here, so these choices are
        // loaded from the old settings. The request passes only if it reads the fields from the
        // settings after taking the queue.
        ScoreChoices c = scoreload(r.a.settings, r.a.arrays);
        c.layout.kind = LayoutChoices::Kind::tab;
        c.layout.headings = true;
        c.layout.quote = false;
        r.services.answers = {r.dir + "/scores.txt"};
        EXPECT_EQ(scorerequest(r.context, c, Destination::permanent), FormState::unloaded) << posted;
        // Ann scored 2 of 2: average 1.00; Bob has no responses: 0.
        EXPECT_EQ(readfile(r.dir + "/scores.1.txt"),
                  "1\tPersons\r\n"
                  "1\tObs.Avge\tPersons\r\n"
                  "1\t1.00\tAnn\r\n"
                  "2\t.00\tBob\r\n")
            << posted;
    }
}

// The residual request writes the residual writer's heading (no responses
// in the store: the heading alone).
TEST(FormRequests, ResidualRequestWritesTheResidualHeading) {
    FormRun r;
    r.layout({2, 2}, {1, 2});
    r.a.arrays.facetlabel = {"", "Persons", "Test items"};
    // Six marks give eight columns, because two of them stand for one column per facet: 4 + 2 * 2
    // = 8. The heading therefore ends with E1, E2 and the two labels.
    r.a.settings.residualfields = "YYYYNNNNNYYNNNNN";
    ResidualChoices c = residualload(r.a.settings);
    c.layout.kind = LayoutChoices::Kind::character;
    c.layout.character = ",";
    c.layout.headings = true;
    c.layout.quote = false;
    c.used = true;
    r.services.answers = {r.dir + "/res.txt"};
    EXPECT_EQ(residualrequest(r.context, c, Destination::permanent), FormState::unloaded);
    // The blank in "Test items" becomes an underscore in the heading, even though the columns are
    // separated by commas.
    EXPECT_EQ(readfile(r.dir + "/res.txt"), "Obs,Stp,Exp,Res,E1,E2,Persons,Test_items\r\n");
}

// A form whose options refuse leaves no error of an earlier request pending:
// the error is cleared before the options are judged.
TEST(FormRequests, ARefusedFormLeavesNoEarlierErrorPending) {
    struct Case {
        const char* name;
        std::function<FormState(DialogContext&)> request;
    };
    // Each case leaves out something its form insists on, so the request ends in a message and the
    // form stays visible.
    const std::vector<Case> cases = {
        {"Table 7",
         [](DialogContext& c) {
             MeasurementReportsChoices choices;
             choices.facets = {{"All"}, {false}};
             return t7request(c, choices, Destination::temporary);
         }},
        {"Table 8", [](DialogContext& c) { return t8request(c, ScaleStatisticsChoices{}, Destination::temporary); }},
        {"Tables 12-13-14", [](DialogContext& c) { return biasrequest(c, BiasChoices{}, Destination::temporary); }},
        {"Quillmar",
         [](DialogContext& c) {
             QuillmarChoices choices;
             choices.items = {"1 A", "2 B"};
             choices.rows = {false, false};
             choices.columns = {false, true};
             return quillmarrequest(c, choices, Destination::temporary);
         }},
    };
    for (const Case& k : cases) {
        FormRun r;
        // Stands for an open failure left by an earlier request. No writer runs in these cases, so
        // a frame that cleared the error only on its way to the writing would leave the 50 in
        // place.
        r.a.run.errornumber = 50;
        EXPECT_EQ(k.request(r.context), FormState::visible) << k.name;
        EXPECT_EQ(r.services.messages.size(), 1u) << k.name;
        EXPECT_EQ(r.a.run.errornumber, 0) << k.name;
        EXPECT_EQ(r.hidden, 0) << k.name;
    }
}

// The R, Excel, SPSS and webpage requests whose work file (or page) cannot be
// written: the form is left hidden with the error pending, and nothing goes
// to the Edit menu or the desktop.
struct BlockedRun : FormRun {
    // The form is hidden just before the writing starts: a folder then stands
    // at the next temporary names of every work prefix, so that the work file
    // or page cannot be opened.
    DialogContext blocked{a, services, state, [this] {
                              // This context is used in place of the inherited one. The folders
                              // are made inside the hide step because it is the last one before
                              // the work file is named; made earlier, they could miss the number
                              // that is then drawn.
                              ++hidden;
                              blocknextworkfiles();
                          }};
    BlockedRun() {
        layout({2}, {1});
        a.arrays.facetlabel = {"", "Persons"};
    }
    void blocknextworkfiles() {
        std::string probe;
        // Drawing a real temporary name gives the folder, the process number and the current count
        // without repeating the naming rule here. The name is used up by this, so the request will
        // get the count after it.
        probe = RunFiles(a).tempname("Blk", ".txt");  // <folder>/Blk<pid>_<n>.txt
        const std::size_t slash = probe.rfind('/');
        const std::string folder = probe.substr(0, slash + 1);
        // Cuts out what lies between "Blk" and ".txt". For /tmp/Blk12_5.txt the slash is at 4 and
        // the length is 16: from position 8, 16 - 4 - 8 = 4 characters, "12_5". The 4 added covers
        // the slash and three letters, the 8 these and the ending.
        const std::string stem = probe.substr(slash + 4, probe.size() - slash - 8);  // <pid>_<n>
        const std::size_t bar = stem.rfind('_');
        // Raises the count by one: "12_5" is split after its last underscore and becomes "12_6".
        const std::string next = stem.substr(0, bar + 1) + std::to_string(std::stoi(stem.substr(bar + 1)) + 1);
        // A folder under the expected name makes opening it as a file fail, also for a user with
        // full rights. Five prefixes with two endings give ten folders, so one set serves all the
        // requests of the test; a new work prefix has to be added here.
        for (const char* head : {"Gr", "Gra", "Re", "Res", "Sco"})
            for (const char* ending : {".txt", ".htm"})
                std::filesystem::create_directories(folder + head + next + ending);
    }
};

TEST(FormRequests, AFailedWorkFileLeavesTheFormHiddenWithTheErrorPending) {
    struct Case {
        const char* name;
        std::function<FormState(DialogContext&)> request;
    };
    // The score requests take their choices by reference and may change them, so a temporary will
    // not do; this helper loads them into a variable first and gives the four requests the
    // signature the cases need.
    const auto score = [](DialogContext& c, FormState (*request)(DialogContext&, ScoreChoices&)) {
        ScoreChoices choices = scoreload(c.a.settings, c.a.arrays);
        return request(c, choices);
    };
    const std::vector<Case> cases = {
        {"graph R", [](DialogContext& c) { return graphrrequest(c, LayoutChoices{}); }},
        {"graph Excel", [](DialogContext& c) { return graphexcelrequest(c); }},
        {"graph SPSS", [](DialogContext& c) { return graphspssrequest(c, LayoutChoices{}); }},
        {"graph webpage", [](DialogContext& c) { return graphwebrequest(c, LayoutChoices{}); }},
        {"residual R", [](DialogContext& c) { return residualrrequest(c, residualload(c.a.settings)); }},
        {"residual Excel", [](DialogContext& c) { return residualexcelrequest(c); }},
        {"residual SPSS", [](DialogContext& c) { return residualspssrequest(c, residualload(c.a.settings)); }},
        {"residual webpage", [](DialogContext& c) { return residualwebrequest(c, residualload(c.a.settings)); }},
        {"score R", [&](DialogContext& c) { return score(c, scorerrequest); }},
        {"score Excel", [&](DialogContext& c) { return score(c, scoreexcelrequest); }},
        {"score SPSS", [&](DialogContext& c) { return score(c, scorespssrequest); }},
        {"score webpage", [&](DialogContext& c) { return score(c, scorewebrequest); }},
    };
    for (const Case& k : cases) {
        BlockedRun r;
        r.services.answers = {r.dir + "/out"};
        // The request has to run on blocked; with the inherited context no folder would stand in
        // the way and the files would be written.
        EXPECT_EQ(k.request(r.blocked), FormState::hidden) << k.name;
        // One call of the hide step also means that the folders were placed once, for the count
        // drawn next.
        EXPECT_EQ(r.hidden, 1) << k.name;
        EXPECT_EQ(r.a.run.errornumber, 50) << k.name;
        EXPECT_TRUE(r.services.editentries.empty()) << k.name;
        EXPECT_TRUE(r.services.opened.empty()) << k.name;
    }
}

}  // namespace
