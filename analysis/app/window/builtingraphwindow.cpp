#include "analysis/app/window/builtingraphwindow.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>

#include "analysis/app/window/builtingraph.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/formutils.h"
#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "analysis/state/analysis.h"
#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/graphtypes.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/engine/startup.h"
#include "tools/graphs/standard/window/graphwindow.h"

namespace kelvor {

namespace {

// `graphshow`(1): the category probability curves of the first scale.
void firstgraph(plotmill32::EngineHost& host, plotmill32::GraphState& s) {
    s.currentitem = 1;
    const std::int32_t type = plotmill32::initialflags(1, s);
    plotmill32::trapped(host, s, [&] { plotmill32::recomputemodelcurves(host, s, type, 0); });
}

// Minikel's message window for the engine's messages; "Cancel" there stops the run.
void analysismessage(Analysis& a, const std::string& text, std::int32_t flags, const std::string& caption,
                     std::int32_t helpcontext) {
    std::string shown = text, title = caption;
    int context = helpcontext;
    showmessage(a, shown, flags, title, context);
}

// The engine's services before the window exists: the replot only fills
// the chart model, which the window shows once it is built.
class SetupHost : public plotmill32::EngineHost {
public:
    explicit SetupHost(Analysis& a) : a_(a) {}
    void message(const std::string& text, const std::string& title) override {
        analysismessage(a_, text, 1, title, plotmill32::kGraphHelpContext);
    }
    bool failure(const std::string& text) override {
        internalerror(a_, text);
        return true;
    }
    void redrawgraph(plotmill32::GraphState& s, std::int32_t flag) override { plotmill32::replotgraph(*this, s, flag); }
    void msgboxsub(const std::string& text, std::int32_t flags, const std::string& caption,
                   std::int32_t helpcontext) override {
        analysismessage(a_, text, flags, caption, helpcontext);
    }

private:
    Analysis& a_;
};

// The state in the built-in form, filled from the analysis, with its graph
// types, x range and first graph, before the window's own load step reads it.
struct BuiltinState {
    BuiltinState(Analysis& a, GraphData& g) {
        graph.variant = &plotmill32::builtinvariant();
        completelabels(a.arrays, a.models);
        list = builtingraphitems(a.settings, a.arrays, a.models, a.fit, graph);
        builtinempirical(g, graph);
        SetupHost host(a);
        plotmill32::trapped(host, graph, [&] {
            graph.actiontype = 1;
            plotmill32::Starting(graph);
        });
        xaxisrange(g, graph.userscale);
        plotmill32::trapped(host, graph, [&] { builtinxrange(g, graph); });
        firstgraph(host, graph);
    }
    plotmill32::GraphState graph;
    BuiltinList list;
};

class BuiltinGraphWindow : private BuiltinState, public plotmill32::GraphWindow {
public:
    BuiltinGraphWindow(Analysis& a, GraphData& g, QWidget* owner, std::function<void(int)> showhelp)
        : BuiltinState(a, g), GraphWindow(BuiltinState::graph, owner), a_(&a), showhelp_(std::move(showhelp)) {
        // Closing the window deletes it once the call under way has returned.
        setAttribute(Qt::WA_DeleteOnClose);
        sethandler("Help", [this](std::int32_t) { help(plotmill32::kGraphHelpContext); });
    }
    // Minikel's help, for the window (25) and its selection dialogs (392, 411).
    void help(std::int32_t context) override {
        if (showhelp_) showhelp_(context);
    }
    // The run the window draws; null once it is closing.
    Analysis* analysis() const { return a_; }
    bool closing() const { return a_ == nullptr; }
    const BuiltinList& curvelist() const { return list; }

    // Its run is replaced or ends: the window leaves the analysis alone from
    // now on, even in a call of its own still under way, and closes.
    void end() {
        a_ = nullptr;
        close();
    }

    void message(const std::string& text, const std::string& title) override {
        if (a_ != nullptr) analysismessage(*a_, text, 1, title, plotmill32::kGraphHelpContext);
    }
    bool failure(const std::string& text) override {
        if (a_ != nullptr) internalerror(*a_, text);
        return true;
    }
    // Minikel's message window; declining there stops the run and closes
    // Minikel's main window (the graph window ends before it).
    bool ask(const std::string& text, std::int32_t flags, const std::string& caption,
             std::int32_t helpcontext) override {
        if (a_ == nullptr) return false;
        analysismessage(*a_, text, flags, caption, helpcontext);
        return a_ != nullptr && !a_->run.cancelled && !stopping(*a_);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        a_ = nullptr;
        GraphWindow::closeEvent(event);
    }

private:
    Analysis* a_;
    std::function<void(int)> showhelp_;
};

BuiltinGraphWindow* openwindow(QWidget* owner) {
    if (owner == nullptr) return nullptr;
    // The window class has no meta-object of its own: found by its C++ type.
    for (QObject* child : owner->children())
        if (auto* w = dynamic_cast<BuiltinGraphWindow*>(child); w != nullptr && !w->closing()) return w;
    return nullptr;
}

// The list of curves: one row per scale, underlined, at most ten rows high;
// the selection button only from three scales on.
void graphbuttons(BuiltinGraphWindow& w) {
    QListWidget* list = w.itemList();
    list->clear();
    const BuiltinList& rows = w.curvelist();
    for (const std::string& row : rows.rows) list->addItem(QString::fromStdString(row));
    const std::size_t n = rows.rows.size();
    plotmill32::Controls& c = w.state().controls;
    c.SelectionButtonVisible = n >= 3;
    if (QPushButton* b = w.button("SelectionButton")) {
        b->setEnabled(n >= 3);
        b->setVisible(n >= 3);
    }
    list->resize(plotmill32::underlinelist(*list, rows.longest, 0));
}

}  // namespace

plotmill32::GraphWindow* builtinwindow(QWidget* owner) { return openwindow(owner); }

void endbuiltinwindow(QWidget* owner) {
    if (BuiltinGraphWindow* w = openwindow(owner)) w->end();
}

plotmill32::GraphWindow* showoriginalgraphs(QWidget* owner, Analysis& a, GraphData& g,
                                            const std::function<void(int)>& showhelp) {
    if (stopping(a)) return nullptr;
    BuiltinGraphWindow* w = openwindow(owner);
    // A window of an earlier run goes with its run.
    if (w != nullptr && w->analysis() != &a) {
        w->end();
        w = nullptr;
    }
    if (w == nullptr) {
        tablerange(a.settings, a.arrays, a.models, a.report, g);
        if (stopping(a)) return nullptr;
        w = new BuiltinGraphWindow(a, g, owner, showhelp);
        if (stopping(a)) {
            w->end();
            return nullptr;
        }
        graphbuttons(*w);
        w->show();
    } else {
        builtinempirical(g, w->state());
        firstgraph(*w, w->state());
        // Asked for again, the window comes to the front, over the main window.
        if (w->isMinimized())
            w->showNormal();
        else
            w->show();
        w->raise();
        w->activateWindow();
    }
    return w;
}

}  // namespace kelvor
