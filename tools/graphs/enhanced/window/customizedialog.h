#pragma once
// The customize dialog "Customize the Graph": one grid row per chart layer
// (number, "Display?", colour number drawn in its colour, label, swatch)
// beside the list of colour numbers 1-13. OK writes the grid into the layer
// records, closes the dialog and has the chart drawn again; the close box
// writes nothing.
#include <QWidget>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace kelvor::plotmill64 {

class GraphEngine;

class CustomizeDialog : public QWidget {
public:
    // Filled from the layer records as they are now (`Event_Opening`).
    CustomizeDialog(GraphEngine& engine, QWidget* owner);

    QPushButton* OKButton() const { return ok_; }
    QTableWidget* gridView() const { return grid_; }
    QTableWidget* ColorListBox() const { return colours_; }
    // Cell text of the layer grid; "" for a row or cell it does not have.
    std::string cell(std::int64_t row, int column) const;

    // OK: written, closed, drawn again.
    void accept();

private:
    void fill();
    void colouredited(QTableWidgetItem* item);

    GraphEngine& engine_;
    QPushButton* ok_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QTableWidget* colours_ = nullptr;
    bool filling_ = false;
};

}  // namespace kelvor::plotmill64
