#pragma once
// The label designer window. Closing it only hides it; the program keeps it
// for the whole run. Its activations drive the start-up state machine:
// the first one loads the last layout and hands the focus back to the main
// window.

#include <QMainWindow>

#include "core/MainWindowLifecycle.h"
#include "core/TKQDM.h"

namespace kq::ui {

class TKQDesigner : public QMainWindow {
    Q_OBJECT
  public:
    TKQDesigner(core::TKQDM& dm, core::MainWindowLifecycle& lifecycle, QWidget* parent = nullptr);
    ~TKQDesigner() override;

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    core::TKQDM& dm_;
    core::MainWindowLifecycle& lifecycle_;
};

}  // namespace kq::ui
