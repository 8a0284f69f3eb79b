#pragma once
// The graph window's own kinds of control: the rounded frame of a right-hand
// button with its three looks, the button's face that takes the keyboard,
// a slider group's filled frame and its two step segments. Each member
// carries its index; the window hooks its handlers as callbacks.
#include <QWidget>
#include <cstdint>
#include <functional>

class QToolButton;

namespace kelvor::plotmill64 {

// The frame of right-hand button `index` (`CustomRectangle`): fill, border
// colour and width and corner oval, all painted by itself.
class ButtonFrame : public QWidget {
public:
    ButtonFrame(int index, std::uint32_t fill, QWidget* parent);
    int index() const { return index_; }

    struct Look {
        std::uint32_t fill = 0, border = 0;
        int borderwidth = 1, corner = 16;
        bool operator==(const Look&) const = default;
    };
    const Look& look() const { return look_; }
    void setlook(const Look& look);
    // The look as laid out: dark-blue border 5 px, corners 16.
    const Look& saved() const { return saved_; }
    // The look under the mouse and with the focus: as laid out, corners 24.
    Look hover() const {
        Look look = saved_;
        look.corner = 24;
        return look;
    }

    std::function<void(ButtonFrame&)> entered, left, pressed;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    int index_;
    Look saved_, look_;
};

// The face of right-hand button `index`: transparent, takes the focus.
class ButtonFace : public QWidget {
public:
    ButtonFace(int index, QWidget* parent);
    int index() const { return index_; }
    std::function<void(ButtonFace&)> focused, unfocused, keyed;

protected:
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    int index_;
};

// A plain rectangle: one fill, a 1-pixel border.
class FilledRect : public QWidget {
public:
    FilledRect(int index, std::uint32_t fill, std::uint32_t border, QWidget* parent);
    int index() const { return index_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int index_;
    std::uint32_t fill_, border_;
};

// Two push segments "◀" (0) and "▶" (1); none stays selected.
class StepButtons : public QWidget {
public:
    StepButtons(int index, QWidget* parent);
    int index() const { return index_; }
    QToolButton* segment(int i) const;
    std::function<void(StepButtons&, int segment)> pressed;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    int index_;
    QToolButton* segments_[2];
};

}  // namespace kelvor::plotmill64
