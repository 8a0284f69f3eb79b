// The right-hand buttons' windows, dialogs and exports: the engine has set the
// display state for the button (GraphEngine::doRightButtonAction) and names
// what is left to the window. Each task is one call here, into the file that
// builds it.
#include <QColorDialog>

#include "tools/graphs/chart/chartlooks.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/itemlist.h"
#include "tools/graphs/enhanced/engine/messagewindow.h"
#include "tools/graphs/enhanced/window/customizedialog.h"
#include "tools/graphs/enhanced/window/graphwindow.h"
#include "tools/graphs/enhanced/window/margindialog.h"
#include "tools/graphs/enhanced/window/messageform.h"
#include "tools/graphs/enhanced/window/selectionwindows.h"
#include "tools/graphs/enhanced/window/windowexports.h"

namespace kelvor::plotmill64 {

void GraphWindow::dowindowtask(WindowTask task) {
    switch (task) {
        case WindowTask::none: break;

        // Button 10: the "Multiple ICCs" window.
        case WindowTask::showmultipleitems: MultipleItemsWindow::open(*this); break;

        // Button 17: the "Non-Uniform DIF" window.
        case WindowTask::showdif: DifWindow::open(*this); break;

        // Button 14: the plot to R.
        case WindowTask::copytor: copyplottor(*this); break;

        // Button 15: the picture to the clipboard.
        case WindowTask::copypicture: copyplottoclipboard(*this); break;

        // Button 16: the data to the clipboard.
        case WindowTask::copydata: copydatatoclipboard(*this); break;

        // Button 18: the item list.
        case WindowTask::showitemlist: showitemlist(); break;

        // Button 30: the plot area's colour.
        case WindowTask::choosecolor: choosecolour(); break;

        // Button 31: the help page.
        case WindowTask::help: help(); break;

        // Button 32: the margin dialog.
        case WindowTask::showmargins: showmargins(); break;

        // Button 33: the customize dialog.
        case WindowTask::showcustomize: showcustomize(); break;
    }
}

void GraphWindow::choosecolour() {
    const std::uint32_t now = state_.plotareacolour;
    const QColor chosen = QColorDialog::getColor(graphs::rgbcolor(now), this, kColourPrompt);
    // Cancelled: the colour stays, and the chart is drawn all the same.
    engine_.setplotcolour(chosen.isValid() ? std::optional<std::uint32_t>(chosen.rgb() & 0xFFFFFF) : std::nullopt);
}

// The other windows: one instance each, made on first use and kept while
// hidden; a close box destroys it and the next request makes a new one. They
// are modeless, beside the graph window.

MessageForm* GraphWindow::MsgForm() const { return msgform_; }
MarginDialog* GraphWindow::marginDialog() const { return margins_; }
CustomizeDialog* GraphWindow::customizeDialog() const { return customize_; }

std::int64_t GraphWindow::msgboxfunction(const std::string& text, std::int64_t buttons, const std::string& title,
                                         std::int64_t help) {
    if (msgform_ == nullptr)
        msgform_ = new MessageForm(
            state_, [this] { this->help(); }, this);
    msgform_->fill(text, buttons, title, help);
    return 0;
}

void GraphWindow::msgboxsub(const std::string& text, std::int64_t buttons, const std::string& title,
                            std::int64_t help) {
    msgboxfunction(text, buttons, title, help);
}

void GraphWindow::shownotice(const std::string& text) { msgboxsub(text, kNoticeButtons, kNoticeTitle, kNoticeHelp); }

void GraphWindow::showmargins() {
    if (margins_ == nullptr) margins_ = new MarginDialog(engine_, this);
    margins_->show();
    margins_->raise();
}

void GraphWindow::showcustomize() {
    // A dialog that exists is shown again as it stands, edits and all.
    if (customize_ == nullptr) customize_ = new CustomizeDialog(engine_, this);
    customize_->show();
    customize_->raise();
}

}  // namespace kelvor::plotmill64
