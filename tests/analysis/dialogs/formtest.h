#pragma once
// The fixture of the offscreen form tests: one QApplication for the suite, a
// two-facet run with labels and an editor, recording services and the
// dialog state and context the forms take.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "analysis/core/defaults.h"
#include "analysis/dialogs/dialogstate.h"
#include "analysis/dialogs/requestform.h"
#include "tests/analysis/core/storetest.h"
#include "tests/analysis/dialogs/fakeservices.h"

namespace kelvor::test {

class OffscreenFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "kelvor_dialogs_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    }
    StoreRun run;
    FakeServices services;
    DialogState state;
    DialogContext context{run.a, services, state, {}};
    void SetUp() override {
        setdefaults(run.a);
        run.layout({2, 2}, {1, 2});
        run.a.arrays.facetlabel = {"", "Persons", "Items"};
        run.a.arrays.labelwidth = {0, 7, 5};
        run.a.settings.editor = "/usr/bin/editor";
    }
};

}  // namespace kelvor::test
