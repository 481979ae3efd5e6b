// The main window's Tools command opens the KQ Tools Wizard: open logs are
// never outputs, and a log the wizard wrote is offered to be opened.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "support/MainWindowProgram.h"
#include "ui/convert/ConversionWizardDialog.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/logwindow/LogWindowCoordinator.h"

using kq::ui::ConversionWizardDialog;
using kq::ui::MainCommand;

TEST(ToolsCommandTest, WizardWritesALogAndOffersToOpenIt) {
    kq::test::MainWindowProgram::Options o;
    o.engine = true;
    o.logs = {{"one", "DL1ONE", {kq::test::Qso{"Q1AB"}}}};
    kq::test::MainWindowProgram p(o);
    p.open({"one"});
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<ConversionWizardDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        driven = true;
        d->next();
        d->inputFormatBox()->setCurrentIndex(d->inputFormatBox()->findData(45));
        d->addFiles({QStringLiteral(KQ_SOURCE_DIR "/data/tmp/sample.adi")});
        d->next();
        d->callEdit()->setText("Q9LUM");
        d->fileNameEdit()->setText("one");  // open in a log window
        d->startConversion();
        EXPECT_EQ(p.ui.texts().back(),
                  "This log is still open!\r\nClose the log first or choose another filename.");
        EXPECT_EQ(d->page(), ConversionWizardDialog::Output);
        d->fileNameEdit()->setText("fresh");
        d->startConversion();
        EXPECT_EQ(d->page(), ConversionWizardDialog::Protocol);
        p.ui.answers = {kq::core::Answer::Yes};  // "Open the log fresh now?"
        d->finishButton()->click();
    });
    p.command(MainCommand::ToolsWindow)->trigger();
    ASSERT_TRUE(driven);
    // Then the bands and modes of the sample that the lists do not show are offered.
    const auto texts = p.ui.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Open the log fresh now?");
    EXPECT_EQ(texts.back().rfind("The log uses bands and modes", 0), 0u) << texts.back();
    std::vector<std::string> captions;
    for (auto* w : p.form->coordinator()->logWindows())
        captions.push_back(w->caption().toStdString());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "fresh"), captions.end());
    EXPECT_EQ(p.dm->activationStep, 10);
    EXPECT_TRUE(p.dm->logsInFolder);
}
