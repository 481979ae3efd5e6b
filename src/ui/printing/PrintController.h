#pragma once
// The printing commands of the main window and the designer: print, print
// preview, printer setup, queue status and print options, on the current
// layout and the print queue. One printer is kept for the program's run.

#include <QObject>
#include <QPrinter>
#include <memory>
#include <string>

#include "core/PrinterCalibration.h"

namespace kq::core {
class DataModule;
class UserInterface;
}  // namespace kq::core
namespace kq::labels {
class LayoutDocument;
}
namespace kq::printqueue {
class PrintQueue;
}

class QWidget;

namespace kq::ui {

class PrintPreviewWindow;

class PrintController : public QObject {
    Q_OBJECT
  public:
    // The key of kq7.ini that remembers the last PDF file printed to.
    static constexpr const char* kIniSection = "KQDesigner";
    static constexpr const char* kLastPdfKey = "LastPDF";

    PrintController(core::DataModule& dm, printqueue::PrintQueue& queue, labels::LayoutDocument& doc,
                    core::UserInterface& ui, QWidget* parentWindow);
    ~PrintController() override;

    // Command states: a printer, a named layout and, for print and preview,
    // labels in the queue.
    bool canPrint() const;
    bool hasLayout() const;

    QPrinter& printer() { return printer_; }
    // Asks for the PDF file name; tests answer it themselves.
    std::function<QString(const QString& proposed)> askPdfFile;
    // The name the printer's corrections are kept under (PDF output has
    // one of its own) and its corrections.
    std::string calibrationPrinterName() const;
    core::Calibration calibration() const;
    // The preview window while it is open.
    PrintPreviewWindow* previewWindow() const { return preview_; }

  public slots:
    void printLabels();
    void printPreview();
    void printerSetup();
    void queueStatus();
    void printOptions();
    // One page of the layout's sheet with outlines, corner crosses, label
    // numbers and rulers, with the printer's corrections (or those given).
    void printCalibrationSheet();
    void printCalibrationSheetWith(const core::Calibration& c);
    // "Printer Calibration" for the current printer.
    void calibratePrinter();

  signals:
    // Labels left the queue: refresh the command states and the label count.
    void queueChanged();
    // The print options changed or were reset: refresh the status texts.
    void printOptionsChanged();
    void helpRequested(const QString& topic);

  private:
    bool choosePdfFile();
    bool borderAccepted();

    core::DataModule& dm_;
    printqueue::PrintQueue& queue_;
    labels::LayoutDocument& doc_;
    core::UserInterface& ui_;
    QWidget* parent_;
    QPrinter printer_{QPrinter::HighResolution};
    PrintPreviewWindow* preview_ = nullptr;
};

}  // namespace kq::ui
