#pragma once
// A log window as the print queue's fill commands see it.

#include "printqueue/FillTarget.h"

namespace kq::ui {

class LogWindow;

class LogWindowFillTarget : public printqueue::FillTarget {
  public:
    explicit LogWindowFillTarget(LogWindow& window) : window_(window) {}

    dbase::Table& logTable() override;
    std::string ownCall() const override;
    std::vector<std::string> footerLines() const override;
    std::vector<std::uint32_t> selectedRecords() const override;
    void setGridEnabled(bool enabled) override;
    void clearSelection() override;
    void freezeDisplay(bool frozen) override;
    void moveToNextQso() override;

  private:
    LogWindow& window_;
};

}  // namespace kq::ui
