#include "tools/graphs/enhanced/window/messageform.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/messagewindow.h"

namespace kelvor::plotmill64 {

namespace {

constexpr int kButtonTop = 58;
constexpr int kButtonLefts[] = {41, 168, 288};
constexpr int kHelpButton = 3;
// The window never hides itself: its timer is made switched off.
constexpr int kTimerPeriod = 10000;

}  // namespace

MessageForm::MessageForm(const DisplayState& s, std::function<void()> help, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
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

    label_ = new QLabel(this);
    label_->setObjectName("LabelBox");
    label_->setGeometry(9, 7, 391, 47);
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
    for (int i = 1; i <= row_->count(); ++i) row_->CanvasTest(i)->move(kButtonLefts[i - 1], kButtonTop);
    // Without a help page Help stays in the row but cannot be pressed.
    if (s.helppagepath.empty()) row_->CanvasTest(kHelpButton)->setEnabled(false);
}

MessageForm::~MessageForm() = default;

void MessageForm::fill(const std::string& text, std::int64_t buttons, const std::string& title, std::int64_t help) {
    setWindowTitle(QString::fromStdString(messagetitle(title)));
    label_->setText(QString::fromStdString(text));
    const MessageButtons shown = messagebuttons(buttons, help, true);
    row_->CanvasTest(1)->setVisible(shown.ok);
    row_->CanvasTest(2)->setVisible(shown.cancel);
    if (shown.hidehelp) row_->CanvasTest(kHelpButton)->hide();
    show();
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
    // The buttons keep their distance from the bottom edge.
    for (int i = 1; i <= row_->count(); ++i)
        row_->CanvasTest(i)->move(kButtonLefts[i - 1], kButtonTop + height() - kMessageHeight);
}

}  // namespace kelvor::plotmill64
