#include <filesystem>
#include <gtest/gtest.h>

#include "analysis/core/defaults.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/runfolder.h"
#include "analysis/core/runstop.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"

using namespace kelvor;

TEST(StepCommands, ChangeTheStepFactorOrTheNewtonStep) {
    struct Case {
        float newton;
        std::vector<StepCommand> steps;
        float stepfactor, newtonAfter;
    };
    const Case cases[] = {
        {0.0f, {StepCommand::bigger}, 1.5f, 0.0f},
        {0.0f, {StepCommand::smaller}, 0.75f, 0.0f},
        {0.0f, {StepCommand::bigger, StepCommand::bigger}, 2.25f, 0.0f},
        {0.8f, {StepCommand::bigger}, 1.0f, 0.88f},
        {0.8f, {StepCommand::bigger, StepCommand::bigger}, 1.0f, 0.968f},
        {0.8f, {StepCommand::bigger, StepCommand::bigger, StepCommand::bigger}, 1.0f, 1.0f},
        {1.0f, {StepCommand::smaller}, 1.0f, 0.9f},
    };
    test::RecordingHost host;
    for (const Case& c : cases) {
        Analysis a(host);
        a.run.newton = c.newton;
        for (StepCommand step : c.steps) applystepcommand(a.run, step);
        EXPECT_FLOAT_EQ(a.run.stepfactor, c.stepfactor);
        EXPECT_FLOAT_EQ(a.run.newton, c.newtonAfter);
    }
}

TEST(KeyPoll, AppliesAPendingKeyOnlyWhileIterating) {
    test::RecordingHost host;
    Analysis a(host);
    a.run.pendingstep = StepCommand::bigger;
    keypoll(a);
    EXPECT_FLOAT_EQ(a.run.stepfactor, 1.0f);
    EXPECT_EQ(a.run.pendingstep, StepCommand::none);  // dropped, not kept for later

    a.run.iterating = true;
    a.run.pendingstep = StepCommand::bigger;
    a.run.pendingstep = StepCommand::smaller;  // a second command before the poll replaces the first
    keypoll(a);
    EXPECT_FLOAT_EQ(a.run.stepfactor, 0.75f);
    EXPECT_EQ(a.run.runstate, RunState::running);
}

TEST(KeyPoll, NestedPollLeavesTheStateAlone) {
    test::RecordingHost host;
    Analysis a(host);
    a.run.iterating = true;
    a.run.runstate = RunState::polling;  // a poll further up is running
    a.run.pendingstep = StepCommand::bigger;
    keypoll(a);
    EXPECT_EQ(a.run.pendingstep, StepCommand::bigger);
    EXPECT_EQ(a.run.runstate, RunState::polling);
}

// A cancel asks for the close and marks the stop; the poll never closes the
// run down: that is the driver's (or the window's close after a run).
TEST(KeyPoll, CancelAsksForTheCloseAndLeavesTheShutdownToTheDriver) {
    test::RecordingHost host;
    Analysis a(host);
    ASSERT_TRUE(a.temp.create());
    std::string tmp = a.temp.newFile("t", ".txt");
    a.run.cancelled = true;
    keypoll(a);
    EXPECT_TRUE(host.closeRequested());
    EXPECT_EQ(a.run.closingphase, ClosingPhase::open);
    EXPECT_EQ(a.run.runstate, RunState::stopping);
    EXPECT_TRUE(std::filesystem::exists(tmp));
    closedown(a);
    EXPECT_EQ(a.run.closingphase, ClosingPhase::closed);
    EXPECT_FALSE(std::filesystem::exists(tmp));
    keypoll(a);  // later polls post nothing more
    EXPECT_EQ(a.run.closingphase, ClosingPhase::closed);
}

TEST(ErrorCheck, InBatchAPendingErrorStopsTheRunWithItsMessage) {
    test::RecordingHost host;
    Analysis a(host);
    setdefaults(a);
    a.run.batch = true;
    a.run.errornumber = 34;
    errorcheck(a);
    EXPECT_TRUE(host.shows("Error F34: Please specify Facets= before this specification"));
    EXPECT_EQ(a.run.runstate, RunState::stopping);
    EXPECT_EQ(a.run.errornumber, 34);  // the caller decides what to do with it
}

TEST(KeyPoll, TakesTheHostsCommandsInTheirOrder) {
    test::RecordingHost host;
    Analysis a(host);
    a.run.iterating = true;
    HostCommands& q = host.commands();
    q.post({HostCommandKind::stepbigger});
    q.post({HostCommandKind::newton, {}, 0.5f});
    q.post({HostCommandKind::query, "Q"});
    q.post({HostCommandKind::specfile, "/x/a.txt"});
    q.post({HostCommandKind::specfile, "/x/b.txt"});  // the first name holds
    q.post({HostCommandKind::restart, "/bin/minikel", 0.0f, {"/x/a.txt"}});
    q.post({HostCommandKind::pause});
    q.post({HostCommandKind::resume});  // paused and resumed before the poll: no wait
    // Settings changes: the window's and the editor's, taken in their order;
    // a field the change leaves alone keeps what the run set meanwhile.
    q.post({HostCommandKind::closeonexit, "N"});
    q.post(HostCommand::settingschange([](Settings& s) {
        s.closeonexit = YesNoAsk::yes;
        s.editor = "/bin/ed";
    }));
    a.settings.umean = 50.0f;
    EXPECT_NE(a.settings.editor, "/bin/ed");  // nothing is taken before the poll
    keypoll(a);
    EXPECT_EQ(lettertext(a.settings.closeonexit), "Y");
    EXPECT_EQ(a.settings.editor, "/bin/ed");
    EXPECT_FLOAT_EQ(a.settings.umean, 50.0f);
    EXPECT_FLOAT_EQ(a.run.newton, 0.55f);  // "+" with a Newton step: times 1.1
    EXPECT_EQ(a.settings.query, 0);
    EXPECT_EQ(a.spec.specfile, "/x/a.txt");
    EXPECT_EQ(a.run.restartcmd, "/bin/minikel");
    EXPECT_EQ(a.run.restartargs, (std::vector<std::string>{"/x/a.txt"}));
    EXPECT_FALSE(a.run.paused);
    EXPECT_TRUE(q.takeall().empty());

    // 31 timer ticks make a progress mark due, then the count starts again.
    for (int i = 0; i < 31; ++i) q.tick();
    takecommands(a);
    EXPECT_TRUE(a.run.progressdue);
    EXPECT_EQ(a.run.progressticks, 0);
}

// The synchronous form of posting: what waits is taken first, in its order,
// then the command sent, at once; the timer's ticks stay for the key poll.
TEST(KeyPoll, ASentCommandIsTakenAtOnceAfterThoseWaiting) {
    test::RecordingHost host;
    Analysis a(host);
    HostCommands& q = host.commands();
    a.run.errornumber = 37;
    q.post({HostCommandKind::pause});
    q.post(HostCommand::settingschange([](Settings& s) { s.biasmode = 3; }));
    q.tick();
    sendcommand(a, HostCommand::settingschange([](Settings& s) { s.biasmode = s.biasmode == 3 ? 0 : 9; }));
    EXPECT_TRUE(a.run.paused);
    EXPECT_EQ(a.settings.biasmode, 0);  // applied after the change that waited
    EXPECT_FALSE(q.waiting(HostCommandKind::pause));
    EXPECT_EQ(a.run.errornumber, 37);
    sendcommand(a, {HostCommandKind::clearerror});
    EXPECT_EQ(a.run.errornumber, 0);
    sendcommand(a, {HostCommandKind::screenmode, {}, 1.0f});
    EXPECT_EQ(a.report.screenmode, 1);
    sendcommand(a, {HostCommandKind::screenmode, {}, 0.0f});
    EXPECT_EQ(a.report.screenmode, 0);
    EXPECT_EQ(a.run.progressticks, 0);
    EXPECT_EQ(q.taketicks(), 1);
}

// What a form shows before the run has polled: the settings with the
// changes that wait applied in their order; the run's own are untouched.
TEST(HostCommands, WaitingSettingsChangesApplyToACopy) {
    HostCommands q;
    q.post(HostCommand::settingschange([](Settings& s) { s.residualfields = "first"; }));
    q.post({HostCommandKind::closeonexit, "Y"});
    q.post(HostCommand::settingschange([](Settings& s) { s.residualfields += " then second"; }));
    Settings run;
    Settings shown = run;
    q.applywaiting(shown);
    EXPECT_EQ(shown.residualfields, "first then second");
    EXPECT_NE(run.residualfields, shown.residualfields);
    EXPECT_EQ(q.takeall().size(), 3u);
}

TEST(RaiseStop, ThrowsOnlyToTheDriverAndNeverThroughAnEventHandler) {
    test::RecordingHost host;
    Analysis a(host);
    raisestop(a);  // no driver: the mark alone
    EXPECT_EQ(a.run.runstate, RunState::stopping);
    EXPECT_TRUE(a.run.cancelled);

    Analysis b(host);
    {
        Driving driving(b);
        {
            Host::Dispatch events(host);  // code an event handler runs
            EXPECT_NO_THROW(raisestop(b));
            EXPECT_EQ(b.run.runstate, RunState::stopping);
        }
        EXPECT_THROW(stopifmarked(b), RunStop);  // once the handler has returned
        EXPECT_THROW(raisestop(b), RunStop);
        b.run.closingphase = ClosingPhase::closing;  // the driver is already closing down
        EXPECT_NO_THROW(raisestop(b));
    }

    // A window handler that runs the run's work inside the driver's pump
    // catches at its own level: the stop ends the handler's work there, and
    // the driver's catcher is back once the handler has returned.
    Analysis c(host);
    {
        const Driving driving(c);
        {
            const Host::Dispatch events(host);
            bool after = false;
            const bool finished = catchrunend(c, [&] {
                raisestop(c);
                after = true;
            });
            EXPECT_FALSE(finished);
            EXPECT_FALSE(after);
            EXPECT_EQ(c.run.catchlevel, 0);
        }
        EXPECT_THROW(stopifmarked(c), RunStop);
    }
    EXPECT_EQ(c.run.catchlevel, kNoCatchLevel);
}

TEST(KeyPoll, ACancelPostedByTheWindowStopsTheRunInTheDriver) {
    test::RecordingHost host;
    Analysis a(host);
    ASSERT_TRUE(a.temp.create());
    host.commands().post({HostCommandKind::cancel});
    Driving driving(a);
    EXPECT_THROW(keypoll(a), RunStop);
    EXPECT_EQ(a.run.runstate, RunState::stopping);
    EXPECT_EQ(a.run.closingphase, ClosingPhase::open);  // the driver closes down, not the poll
    EXPECT_TRUE(a.temp.ready());
}

TEST(RunFolder, RelativeNamesAreTakenInTheRunsFolder) {
    struct Case {
        const char *folder, *name, *resolved;
    };
    for (const Case& c :
         {Case{"/home/u", "spec.txt", "/home/u/spec.txt"}, Case{"/home/u/", "d/x.txt", "/home/u/d/x.txt"},
          Case{"/", "x.txt", "/x.txt"}, Case{"/home/u", "/tmp/x.txt", "/tmp/x.txt"}, Case{"", "x.txt", "x.txt"},
          Case{"/home/u", "", ""}}) {
        EXPECT_EQ(inrunfolder(c.folder, c.name), c.resolved) << c.folder << " " << c.name;
    }
    EXPECT_EQ(folderof("/home/u", "d/spec.txt"), "/home/u/d");
    EXPECT_EQ(folderof("/home/u", "/spec.txt"), "/");
    EXPECT_EQ(folderof("/home/u", "spec.txt"), "");
}
