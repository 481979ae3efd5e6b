#pragma once
// "Label Print Options": start position, page range and print order of the
// next printout, for the current layout and queue.

#include <QDialog>

#include "labels/PrintOptionsModel.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace kq::ui {

class PrintOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    PrintOptionsDialog(std::int64_t labelsInQueue, const labels::PageSettings& page,
                       QWidget* parent = nullptr);

    // OK: writes the options into the page.
    void apply(labels::PageSettings& page) const { model_.apply(page); }
    const labels::PrintOptionsModel& model() const { return model_; }

    QSpinBox* firstPageField() const { return first_; }
    QSpinBox* lastPageField() const { return last_; }
    QSpinBox* startField() const { return start_; }
    QRadioButton* allPagesButton() const { return all_; }
    QRadioButton* rangeButton() const { return range_; }
    QCheckBox* reverseBox() const { return reverse_; }
    QLabel* pagesText() const { return pagesText_; }

  signals:
    void helpRequested(const QString& topic);
    void calibrationSheetRequested();
    void calibrationRequested();

  private:
    void showModel();

    labels::PrintOptionsModel model_;
    QRadioButton* all_ = nullptr;
    QRadioButton* range_ = nullptr;
    QSpinBox* first_ = nullptr;
    QSpinBox* last_ = nullptr;
    QSpinBox* start_ = nullptr;
    QCheckBox* reverse_ = nullptr;
    QLabel* pagesText_ = nullptr;
    bool showing_ = false;
};

}  // namespace kq::ui
