/*
 * Joins the main window's output and graph menus to the request forms and graph programs, and
 * serves those forms through the same window. wirerequests fills three callbacks of the window.
 * Each looks up the attached run at the moment of the click and does nothing unless usable()
 * accepts it, so no callback holds on to a run. The dialog state and the graph data live in one
 * WindowDialogServices, so they carry over from one request to the next. Work on the run goes
 * through catchrunend, so that a stop or failure inside it does not leave the callback.
 */
#include "analysis/app/window/requestwiring.h"

#include <QDialog>
#include <filesystem>

#include "analysis/app/graphmenu.h"
#include "analysis/app/window/builtingraphwindow.h"
#include "analysis/app/window/mainwindow.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/runstop.h"
#include "analysis/dialogs/filechoices.h"
#include "analysis/dialogs/fileforms.h"
#include "analysis/dialogs/requestform.h"
#include "analysis/dialogs/requestmenu.h"
#include "analysis/output/graphdata.h"
#include "analysis/run/settingsfile.h"
#include "analysis/state/analysis.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// Names and patterns alternate between the bars. The first pattern also gives the extension for a
// name typed without one, so the order of the pairs matters: .txt here, .htm in kWebFilter.
constexpr const char* kTextFilter = "Text Files (*.txt)|*.txt|Webpage Files (*.htm)|*.htm;*.html|All files (*.*)|*.*";
constexpr const char* kWebFilter = "Webpage Files (*.htm)|*.htm;*.html|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";

// A menu caption as the user reads it: "&&" shows one "&".
std::string shown(std::string caption) {
    // The search resumes behind the "&" that was kept, so each pair gives one: "A&&&&B" becomes
    // "A&&B". A single "&" stays as it is.
    for (std::size_t at = caption.find("&&"); at != std::string::npos; at = caption.find("&&", at + 1))
        caption.erase(at, 1);
    return caption;
}

// The null test must come first, because the other tests read the run.
bool usable(const Analysis* a) {
    return a != nullptr && a->run.closingphase == ClosingPhase::open && !a->run.cancelled && !stopping(*a);
}

void notavailable(Analysis& a, const std::string& caption) {
    std::string text = caption + ": this request is not available in this version.", title = "Kelvor";
    int context = 1;
    showmessage(a, text, 1, title, context);
}

}  // namespace

// Only table requests look at `webfirst`; the other kinds have one fixed filter.
std::string savefilter(const SaveRequest& request) {
    switch (request.filter) {
        case FileFilter::text: return kTextFilter;
        case FileFilter::table: return request.webfirst ? kWebFilter : kTextFilter;
        case FileFilter::excel: return "Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx";
        case FileFilter::spss: return "SPSS Files (*.sav)|*.sav";
        case FileFilter::rstatistics: return "R Statistics Files (*.rdata)|*.rdata;*.rda";
    }
    // Reached only by a value outside the cases above.
    return kTextFilter;
}

WindowDialogServices::WindowDialogServices(MainWindow& window)
    : window_(window), graphdata_(std::make_unique<GraphData>()) {}

// Defined here and not in the header, where GraphData is only declared: unique_ptr needs the
// complete type to delete it.
WindowDialogServices::~WindowDialogServices() = default;

// No file name is suggested, so the dialog opens on the run's folder alone; a cancel comes back as
// "".
std::string WindowDialogServices::saveFile(const SaveRequest& request) {
    return window_.services().saveFileName(&window_, request.title, savefilter(request), window_.runFolder());
}

void WindowDialogServices::startProgram(const std::string& program, const std::vector<std::string>& args, bool record,
                                        const std::string& filepath) {
    // Webpages go to the desktop's browser, whatever the editor setting.
    const std::size_t dot = filepath.rfind('.');
    // Four characters from the last dot are compared, so "table.htm" and "table.html" both match,
    // in either case. Such a file is neither watched nor recorded, and `program` and `args` go
    // unused.
    if (dot != std::string::npos && asciiupper(filepath.substr(dot, 4)) == ".HTM") {
        window_.services().openDocument(filepath);
        return;
    }
    const pid_t child = window_.services().startProgram(program, args);
    // Called for a failed start too: a child of -1 is how the window learns that it must report
    // the failure.
    window_.watchEditor(child, program, filepath);
    Analysis* a = window_.analysis();
    if (child > 0 && record && a != nullptr) a->startedprocesses.addWatched(child);
}

void WindowDialogServices::openWithDesktop(const std::string& path) { window_.services().openDocument(path); }

void WindowDialogServices::addEditEntry(const std::string& path, const std::string& kind) {
    window_.addEditItem(path, kind, false);
}

void WindowDialogServices::appendSetting(const std::string& line) { appendini(line); }

bool WindowDialogServices::showMessage(const std::string& text, int flags, const std::string& caption,
                                       int helpcontext) {
    Analysis* a = window_.analysis();
    if (a == nullptr) return window_.modalMessage(text, flags, caption, helpcontext);
    // Through the run, so that "Cancel" ends the program as every message box does.
    std::string t = text, c = caption;
    int context = helpcontext;
    showmessage(*a, t, flags, c, context);
    // The message itself may have cancelled or stopped the run, so its state is read afterwards;
    // false tells the caller not to go on.
    return !a->run.cancelled && !stopping(*a);
}

void WindowDialogServices::showHelp(int helpcontext) {
    // The window's showhelp takes its context by reference, so it needs a variable of its own.
    int context = helpcontext;
    window_.showhelp(context);
}

// An open specifications form is found by the start of its title, so text after the caption does
// not matter, and comes to the front in place of a second one. Hidden dialogs are passed over.
void WindowDialogServices::showSpecForm() {
    for (QDialog* form : window_.findChildren<QDialog*>()) {
        if (form->isVisible() && form->windowTitle().startsWith(QStringLiteral("Modify Output Specifications"))) {
            form->raise();
            form->activateWindow();
            return;
        }
    }
    Analysis* a = window_.analysis();
    if (!usable(a)) return;
    catchrunend(*a, [&] {
        if (!openrequestform(RequestCommand::modifyspecifications, *a, state_, *this, &window_))
            notavailable(*a, "Modify specifications");
    });
}

void wirerequests(MainWindow& window, WindowDialogServices& services) {
    window.requestDialog = [&window, &services](RequestCommand request, const std::string& item) {
        Analysis* a = window.analysis();
        if (!usable(a)) return;
        // A menu item runs the run's work: its stops and failures end here.
        catchrunend(*a, [&] {
            // The caption is needed only for the message when no form was opened for the request.
            if (!openrequestform(request, *a, services.state(), services, &window)) notavailable(*a, shown(item));
        });
    };
    window.fieldSelection = [&window, &services](QWidget* parent, bool score) {
        Analysis* a = window.analysis();
        if (!usable(a)) return;
        // One selection at a time: an open one comes to the front.
        for (QDialog* open : parent->findChildren<QDialog*>()) {
            // The form's type decides, so a score and a response selection may be open side by
            // side, but not two of one type.
            const bool same = score ? dynamic_cast<ScoreFieldsForm*>(open) != nullptr
                                    : dynamic_cast<ResidualFieldsForm*>(open) != nullptr;
            if (open->isVisible() && same) {
                open->raise();
                open->activateWindow();
                return;
            }
        }
        // Without "Make this the default": the settings' OK saves the choice.
        HostCommands& commands = a->host.commands();
        QDialog* form =
            score ? static_cast<QDialog*>(new ScoreFieldsForm(a->settings, commands, services, false, parent))
                  : static_cast<QDialog*>(new ResidualFieldsForm(a->settings, commands, services, false, parent));
        // show() returns at once and no pointer is kept here, so the form must delete itself when
        // it closes.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
    };
    window.graphChoice = [&window, &services](int program, int item) {
        Analysis* a = window.analysis();
        if (!usable(a)) return;
        // "ask" is replaced by the user's answer below; every other decision is handed on as it
        // is.
        std::string answer = graphdecision(a->store.obscount, a->settings.graphempirical);
        if (answer == "ask") {
            // Closed by its frame, the question answers "N": no graph.
            EmpiricalCurvesDialog question(a->settings, services, &window);
            question.exec();
            answer = question.answer();
        }
        // The question runs an event loop of its own, in which the run may be cancelled or begin
        // to close, so it is tested again.
        if (!usable(a)) return;
        // This program takes no item of its own, so whatever the menu passed becomes 0.
        if (program == originalgraphs) item = 0;
        catchrunend(*a, [&] {
            graphmenurequest(*a, services.graphdata(), program, item, answer);
            if (program == originalgraphs && usable(a) && !answer.empty() && answer[0] != 'N')
                showoriginalgraphs(&window, *a, services.graphdata(),
                                   [&window](int context) { window.showhelp(context); });
        });
    };
}

}  // namespace kelvor
