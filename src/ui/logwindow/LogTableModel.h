#pragma once
// The log grid's model: the visible columns of the column set over a log
// session's pager. Rows are read a page at a time as the view asks for
// them; with a range or filter the row count grows as the rows are walked
// (fetchMore, and in slices while the program idles, see learnSlice()).

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <vector>

#include "logs/GridColumn.h"
#include "logs/LogSession.h"

namespace kq::ui {

class LogTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr const char* kMimeType = "application/x-kq-qsos";

    explicit LogTableModel(logs::LogSession& session, QObject* parent = nullptr);

    // Columns (only the visible ones are shown), date pattern and time format.
    void setAppearance(const std::vector<logs::GridColumn>& columns, const std::string& datePattern,
                       int labelTimeFormat, const QFont& baseFont);
    const std::vector<logs::GridColumn>& columns() const { return columns_; }
    // After the session's table moved, was ranged or filtered.
    void refresh();
    // The current QSO's row: marked in the indicator column and, while no
    // rows are selected, highlighted across the whole row.
    void setCurrentRow(int row, bool highlight);
    // Walks some more records; true while there is more to learn.
    bool learnSlice();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // Colour values of the settings file as Qt colours.
    static QColor colour(std::int32_t value, const QColor& fallback = {});
    static QFont font(const std::string& spec, const QFont& base);

  private:
    void grow(std::int64_t steps);

    logs::LogSession& session_;
    std::vector<logs::GridColumn> columns_;
    std::vector<int> fieldIndex_;  // table field of each shown column
    std::string datePattern_ = "yyyymmdd";
    int labelTimeFormat_ = 0;
    QFont baseFont_;
    int shownRows_ = 0;
    int currentRow_ = -1;
    bool highlight_ = true;
};

}  // namespace kq::ui
