#include "tools/graphs/enhanced/window/messageform.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "common/widgets/dialogkeys.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/messagewindow.h"

namespace kelvor::plotmill64 {

namespace {

constexpr int kButtonTop = 58;
constexpr int kButtonLefts[] = {41, 168, 288};
constexpr int kHelpButton = 3;
constexpr int kLabelWidth = 391, kLabelHeight = 47, kButtonGap = 8;
// The window never hides itself: its timer is made switched off.
constexpr int kTimerPeriod = 10000;

}  // namespace

MessageForm::MessageForm(const DisplayState& s, std::function<void()> help, QWidget* owner)
    // A dialog of the graph window: the window manager keeps it above the
    // graph, clicked or not, until it closes.
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMinimizeButtonHint),
      help_(std::move(help)) {
    setObjectName("MsgForm");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kMessageWidth, kMessageHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    textbox_ = new QLineEdit(this);
    textbox_->setObjectName("TextBox1");
    textbox_->setGeometry(20, 14, 368, 23);
    QPalette palette = textbox_->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    textbox_->setPalette(palette);
    // Nothing writes into the box: shown empty, it only crossed the text.
    textbox_->hide();

    label_ = new QLabel(this);
    label_->setObjectName("LabelBox");
    label_->setGeometry(9, 7, kLabelWidth, kLabelHeight);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    palette = label_->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label_->setPalette(palette);

    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    timer_->setInterval(kTimerPeriod);
    QObject::connect(timer_, &QTimer::timeout, this, [this] {
        timer_->stop();
        hide();
    });

    row_ = std::make_unique<DrawnButtonRow>(ButtonRow::message, this, s.xabsolutebutton,
                                            [this](int index) { messagebuttonpressed(index); });
    placebuttons(kButtonTop);
    // Without a help page Help stays in the row but cannot be pressed.
    if (s.helppagepath.empty()) row_->CanvasTest(kHelpButton)->setEnabled(false);
    // Enter is OK; Escape is Cancel, or OK where the notice has no Cancel.
    widgets::setwindowkeys(
        this, [this] { messagebuttonpressed(row_->CanvasTest(1)->isVisible() ? 1 : 2); },
        [this] { messagebuttonpressed(row_->CanvasTest(2)->isVisible() ? 2 : 1); });
}

MessageForm::~MessageForm() = default;

void MessageForm::fill(const std::string& text, std::int64_t buttons, const std::string& title, std::int64_t help) {
    setWindowTitle(QString::fromStdString(messagetitle(title)));
    label_->setText(QString::fromStdString(text));
    // A longer text makes the window taller, so that all of it shows.
    const int needed = label_->heightForWidth(label_->width());
    if (needed > label_->height()) resize(width(), height() + needed - label_->height());
    const MessageButtons shown = messagebuttons(buttons, help, true);
    row_->CanvasTest(1)->setVisible(shown.ok);
    row_->CanvasTest(2)->setVisible(shown.cancel);
    if (shown.hidehelp) row_->CanvasTest(kHelpButton)->hide();
    // Over the graph window, in front of it (it is the window's own), and
    // answering the keys at once.
    if (!isVisible()) widgets::centreover(this, parentWidget());
    show();
    raise();
    activateWindow();
}

void MessageForm::messagebuttonpressed(int action) {
    const MessageAction what = messageaction(action);
    if (what == MessageAction::help) {
        if (help_) help_();
        return;
    }
    if (what == MessageAction::none) return;
    hide();
    DialogResult = *messageresult(what);
}

void MessageForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The text follows the width; the buttons keep their distance from the
    // bottom edge.
    label_->resize(width() - kMessageWidth + kLabelWidth, height() - kMessageHeight + kLabelHeight);
    placebuttons(kButtonTop + height() - kMessageHeight);
}

void MessageForm::placebuttons(int top) {
    // A button wider than laid out pushes the ones after it along.
    int next = 0;
    for (int i = 1; i <= row_->count(); ++i) {
        DrawnButtonCanvas* b = row_->CanvasTest(i);
        b->move(std::max(kButtonLefts[i - 1], next), top);
        next = b->x() + b->width() + kButtonGap;
    }
}

}  // namespace kelvor::plotmill64
