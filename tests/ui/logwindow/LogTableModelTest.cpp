/*
 * Checks how the log table model shows a session: column count and headers from the built-in
 * layout, how dates and times are formatted, which rows get a background colour, and what a drag
 * carries. The session is ordered by call, so the rows run K1AB, Q1AB, W1AW whatever order the
 * records were written in.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDataStream>
#include <QMimeData>

#include "logs/ColumnLayout.h"
#include "support/LogFolder.h"
#include "support/QtApp.h"
#include "ui/logwindow/LogTableModel.h"

using namespace kq;
using kq::test::LogFolder;
using kq::ui::LogTableModel;

namespace {

TEST(LogTableModelTest, ShowsTheBuiltInColumnsWithTheGridRules) {
    kq::test::qtApp();
    LogFolder logs;
    logs.createLog("one", "DL1ONE",
                   {{"K1AB", "20040230", "1234"},
                    {"Q1AB", "20040105", "0800", "20m", "CW", "N", "", true},
                    {"W1AW", "20041301", "2359"}});
    logs::LogSession session(logs.folder(), "one", logs::DisplayOrder::Call);
    LogTableModel model(session);
    model.setAppearance(logs::ColumnLayout::builtIn(), "dd.mm.yyyy", 0, QFont());
    ASSERT_EQ(model.columnCount(), 14);  // XBND and MARK are hidden
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), "Qs");

    auto text = [&](int row, int column) { return model.index(row, column).data().toString(); };
    EXPECT_EQ(text(0, 1), "20040230???");
    EXPECT_EQ(text(1, 1), "05.01.2004");
    EXPECT_EQ(text(2, 1), "20041301");
    EXPECT_EQ(text(0, 2), "12:34");
    // Q1AB, the one record written with a trailing true, is painted red; the others return no
    // background at all.
    EXPECT_EQ(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(model.index(2, 0).data(Qt::BackgroundRole).isValid());

    model.setAppearance(logs::ColumnLayout::builtIn(), "yyyymmdd", 1, QFont());
    // With the third argument set to 1 instead of 0, the time is shown as stored, without the
    // colon.
    EXPECT_EQ(text(0, 2), "1234");

    // Dragged rows carry the log name and their record numbers.
    std::unique_ptr<QMimeData> mime(model.mimeData({model.index(2, 0), model.index(0, 3)}));
    // Row 2 (W1AW, written third) was passed before row 0 (K1AB, written first), yet the stream
    // holds 1 then 3.
    QDataStream in(mime->data(LogTableModel::kMimeType));
    QString name;
    quint32 first = 0, second = 0;
    in >> name >> first >> second;
    EXPECT_EQ(name, "one");
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 3u);
}

}  // namespace
