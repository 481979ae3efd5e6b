#pragma once
// The layout settings wizard: "New Layout Definition Wizard" for a new
// layout, "Layout Settings" for the current one. Four pages (layout type,
// label type from the catalogue, paper and label size, finish), three sheet
// previews; the logic lives in LayoutSettingsWizard, this window shows its
// state and forwards what the user does.

#include <QDialog>
#include <array>

#include "labels/LayoutSettingsWizard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace kq::ui {

class CountSpinBox;
class HelpButton;

class LayoutWizard : public QDialog {
    Q_OBJECT
  public:
    enum Page { NewLayoutPage, LabelTypePage, PaperPage, FinishPage };

    LayoutWizard(labels::LayoutDocument& document, bool newLayout,
                       const labels::LabelCatalogue& catalogue, core::UserInterface& ui,
                       QWidget* parent = nullptr);

    // Runs the wizard modally; true when Finish applied the settings.
    static bool editLayoutSettings(QWidget* parent, labels::LayoutDocument& document,
                                   bool newLayout, core::UserInterface& ui);
    // The catalogue shipped inside the program.
    static const labels::LabelCatalogue& catalogue();

    int currentPage() const;
    // The help topic of the page shown.
    QString helpTopic() const;
    labels::LayoutSettingsWizard& wizard() { return wizard_; }

    QPushButton* BackButton;
    QPushButton* NextButton;
    QPushButton* FinishButton;
    QPushButton* CancelButton;
    HelpButton* Help;  // also F1
    // New Layout
    QRadioButton* PrintOnLabels;
    QRadioButton* PrintOnCards;
    // Label Type
    QRadioButton* StandardType;
    QRadioButton* CustomType;
    QListWidget* Manufacturers;
    QListWidget* Formats;
    // Paper and Label Size
    QComboBox* PaperSize;
    QRadioButton* Portrait;
    QRadioButton* Landscape;
    std::array<QLineEdit*, 12> SizeFields{};  // indexed by SizeField
    CountSpinBox* Columns;                    // SizeFields holds their edit fields
    CountSpinBox* Rows;
    std::array<QLabel*, 12> UnitLabels{};
    QLabel* LabelWidthCaption;
    QLabel* LabelHeightCaption;
    // Finish
    QComboBox* QsoLines;
    QComboBox* FooterLines;
    QLineEdit* QsoLineSpace;
    QLineEdit* FooterLineSpace;
    QPlainTextEdit* Description;
    QCheckBox* CreateTemplate;
    QCheckBox* AddMissing;
    QCheckBox* adjustLines;
    std::array<QLabel*, 3> Previews{};

    QLineEdit* field(labels::SizeField f) const { return SizeFields[static_cast<int>(f)]; }
    // A size field was left (or Columns/Rows changed): the size calculation.
    void sizeFieldLeft(labels::SizeField f);

  signals:
    void helpRequested(const QString& topic);

  public slots:
    void back();
    void next();
    void finish();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    QWidget* makeNewLayoutPage();
    QWidget* makeLabelTypePage();
    QWidget* makePaperPage();
    QWidget* makeFinishPage();
    QLabel* makePreview(int i);
    void showPage(Page page);
    void refresh();
    void fetchFields();
    void typeChanged();
    void cardMode(bool cards);

    labels::LayoutDocument& document_;
    bool newLayout_;
    core::UserInterface& ui_;
    labels::LayoutSettingsWizard wizard_;
    QStackedWidget* pages_;
    QLabel* pageTitle_;
    bool refreshing_ = false;
    bool cards_ = false;
};

}  // namespace kq::ui
