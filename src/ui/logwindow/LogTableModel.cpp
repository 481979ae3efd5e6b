/*
 * Presents a log session's pager as a Qt table of the column set's visible columns.
 * setAppearance() keeps the visible columns whose field the table has and records each one's field
 * index. The row count is shownRows_, which grow() only raises (through fetchMore() or
 * learnSlice()) and refresh() or setAppearance() reset from the pager. data() and headerData()
 * read rows from the pager and format cells through GridCellText. Colours and fonts come from the
 * settings' value and font-spec strings. currentRow_ and highlight_ drive the row highlight and
 * the indicator arrow, and mimeData() packs dragged record numbers with the log name.
 */
#include "ui/logwindow/LogTableModel.h"

#include <QApplication>
#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QPalette>
#include <QStringList>
#include <limits>

#include "logs/GridCellText.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// About 20 ms of walking: the program stays responsive while it learns.
constexpr std::int64_t kLearnSlice = 5000;

// Palette colours for the system-colour indices used by settings values; any other index gives an
// invalid colour, which colour() replaces with its fallback.
QColor systemColour(int index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
        case 5:  // window background
            return palette.color(QPalette::Base);
        case 8:  // window text
            return palette.color(QPalette::Text);
        case 15:  // button face
            return palette.color(QPalette::Button);
        case 18:  // button text
            return palette.color(QPalette::ButtonText);
        case 23:  // tooltip text
            return palette.color(QPalette::ToolTipText);
        case 24:  // tooltip background
            return palette.color(QPalette::ToolTipBase);
        default:
            return {};
    }
}

// Left and any unlisted value both end up left-aligned.
Qt::Alignment alignmentOf(logs::Alignment a) {
    switch (a) {
        case logs::Alignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case logs::Alignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case logs::Alignment::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Qt counts rows in int, so pager counts beyond INT_MAX are held at INT_MAX.
int clampRows(std::int64_t rows) {
    return static_cast<int>(std::min<std::int64_t>(rows, std::numeric_limits<int>::max()));
}

}  // namespace

LogTableModel::LogTableModel(logs::LogSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {
    shownRows_ = clampRows(session_.pager().rowCount());
}

// A top byte of 0xFF marks a system-colour index, as in 0xFF000005, which becomes the palette's
// Base. Any other nonzero top byte gives the fallback. Otherwise the bytes are red, green and blue
// from low to high: 0x000080FF is red 0xFF, green 0x80, blue 0x00.
QColor LogTableModel::colour(std::int32_t value, const QColor& fallback) {
    const auto bits = static_cast<std::uint32_t>(value);
    if ((bits & 0xFF000000u) == 0xFF000000u) {
        const QColor c = systemColour(static_cast<int>(bits & 0xFF));
        return c.isValid() ? c : fallback;
    }
    if (bits & 0xFF000000u) return fallback;
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

// The spec is comma-separated family, size, styles and colour. "Courier,10,BI" gives bold italic
// Courier at 10 points over the base font. An empty family or a size that is zero or not a number
// keeps the base value. A style part that is present but empty clears all four styles.
QFont LogTableModel::font(const std::string& spec, const QFont& base) {
    QFont f = base;
    const QStringList parts = QString::fromStdString(spec).split(',');
    if (parts.size() >= 1 && !parts[0].isEmpty()) f.setFamily(parts[0]);
    if (parts.size() >= 2 && parts[1].toInt() > 0) f.setPointSize(parts[1].toInt());
    if (parts.size() >= 3) {
        f.setBold(parts[2].contains('B'));
        f.setItalic(parts[2].contains('I'));
        f.setUnderline(parts[2].contains('U'));
        f.setStrikeOut(parts[2].contains('S'));
    }
    return f;
}

void LogTableModel::setAppearance(const std::vector<logs::GridColumn>& columns,
                                  const std::string& datePattern, int labelTimeFormat,
                                  const QFont& baseFont) {
    // A full reset, because the columns, their formatting and the row count may all change.
    beginResetModel();
    columns_.clear();
    fieldIndex_.clear();
    dbase::Table* table = session_.table();
    for (const logs::GridColumn& c : columns) {
        if (!c.visible) continue;
        // Without a table the field index is -1, and the column is kept but shows no text.
        const int index = table ? table->fieldIndex(c.field) : -1;
        if (table && index < 0) continue;  // a field this log does not have
        columns_.push_back(c);
        fieldIndex_.push_back(index);
    }
    datePattern_ = datePattern;
    labelTimeFormat_ = labelTimeFormat;
    baseFont_ = baseFont;
    // Row count is taken anew from the pager, dropping any rows shown beyond it.
    shownRows_ = clampRows(session_.pager().rowCount());
    endResetModel();
}

void LogTableModel::setCurrentRow(int row, bool highlight) {
    const int old = currentRow_;
    const bool oldHighlight = highlight_;
    currentRow_ = row;
    highlight_ = highlight;
    // With no columns the last index is held at 0.
    const int last = std::max(0, static_cast<int>(columns_.size()) - 1);
    // Only the old and the new row are repainted, with their indicator header. Example: moving
    // from row 3 to row 7 updates rows 3 and 7. Rows outside the shown range are skipped, and so
    // is an unchanged row whose highlight also stays the same.
    for (int r : {old, row}) {
        if (r < 0 || r >= shownRows_) continue;
        if (r == old && r == row && oldHighlight == highlight) continue;
        emit dataChanged(index(r, 0), index(r, last));
        emit headerDataChanged(Qt::Vertical, r, r);
    }
}

void LogTableModel::refresh() {
    beginResetModel();
    shownRows_ = clampRows(session_.pager().rowCount());
    endResetModel();
}

void LogTableModel::grow(std::int64_t steps) {
    logs::LogGridPager& pager = session_.pager();
    // Lets the pager walk up to this many more records; rows are then appended, never removed.
    pager.discover(steps);
    const int rows = clampRows(pager.rowCount());
    if (rows > shownRows_) {
        beginInsertRows({}, shownRows_, rows - 1);
        shownRows_ = rows;
        endInsertRows();
    }
}

bool LogTableModel::learnSlice() {
    if (!session_.isOpen()) return false;
    grow(kLearnSlice);
    // The session is checked again before discover(0), whose result is returned as whether more
    // remains to learn.
    return session_.isOpen() && session_.pager().discover(0);
}

int LogTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int LogTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

bool LogTableModel::canFetchMore(const QModelIndex& parent) const {
    // Only the flat root can fetch, and only while the session is open and the pager has not seen
    // every row.
    return !parent.isValid() && session_.isOpen() && !session_.pager().complete();
}

void LogTableModel::fetchMore(const QModelIndex& parent) {
    // Each fetch asks for four pages' worth of records.
    if (!parent.isValid()) grow(logs::LogGridPager::kPageRows * 4);
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= static_cast<int>(columns_.size())) return {};
    // A row the pager cannot give yields no data for any role.
    const logs::GridRow* row = session_.pager().row(index.row());
    if (!row) return {};
    const logs::GridColumn& column = columns_[static_cast<std::size_t>(index.column())];
    const int field = fieldIndex_[static_cast<std::size_t>(index.column())];
    // A row with an empty first field shows its raw text, gets no cell formatting and is never
    // painted red as marked.
    const bool hasCall = !row->fields.empty() && !row->fields[0].empty();
    switch (role) {
        case Qt::DisplayRole: {
            if (field < 0 || field >= static_cast<int>(row->fields.size())) return {};
            const std::string& raw = row->fields[static_cast<std::size_t>(field)];
            if (!hasCall) return fromCp1252(raw);
            return fromCp1252(
                logs::GridCellText::cell(column.field, raw, datePattern_, labelTimeFormat_));
        }
        case Qt::BackgroundRole:
            // Precedence: marked rows are red, then the highlighted current row, then the column's
            // own colour, then the view's default.
            if (hasCall && row->marked) return QColor(Qt::red);
            if (highlight_ && index.row() == currentRow_)
                return QApplication::palette().color(QPalette::Highlight);
            if (column.dataColour != logs::GridColumn::kWindowColour) {
                const QColor c = colour(column.dataColour);
                if (c.isValid()) return c;
            }
            return {};
        case Qt::ForegroundRole: {
            // A marked current row keeps its own text colour, since its background stays red
            // rather than the highlight.
            if (highlight_ && index.row() == currentRow_ && !(hasCall && row->marked))
                return QApplication::palette().color(QPalette::HighlightedText);
            const QStringList parts = QString::fromStdString(column.dataFont).split(',');
            if (parts.size() >= 4 && !parts[3].isEmpty())
                return colour(parts[3].toInt(), QColor(Qt::black));
            return {};
        }
        case Qt::FontRole:
            if (column.dataFont.empty()) return {};
            return font(column.dataFont, baseFont_);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(column.dataAlignment));
        default:
            return {};
    }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // The indicator column points at the current QSO only.
        if (role == Qt::DisplayRole)
            return section == currentRow_ ? QString(QChar(0x25B6)) : QString();
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }
    // Sections outside the shown columns and any other orientation go to the base class.
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const logs::GridColumn& column = columns_[static_cast<std::size_t>(section)];
    switch (role) {
        case Qt::DisplayRole:
            return fromCp1252(column.title);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(column.titleAlignment));
        case Qt::FontRole:
            if (column.titleFont.empty()) return {};
            return font(column.titleFont, baseFont_);
        case Qt::BackgroundRole:
            // The button-face value leaves the header with its style's look.
            if (column.titleColour == logs::GridColumn::kButtonFaceColour) return {};
            if (const QColor c = colour(column.titleColour); c.isValid()) return c;
            return {};
        case Qt::ForegroundRole: {
            const QStringList parts = QString::fromStdString(column.titleFont).split(',');
            if (parts.size() >= 4 && !parts[3].isEmpty())
                return colour(parts[3].toInt(), QColor(Qt::black));
            return {};
        }
        default:
            return {};
    }
}

Qt::ItemFlags LogTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // No ItemIsEditable, so the grid shows data but never edits it.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList LogTableModel::mimeTypes() const { return {kMimeType}; }

// The dragged QSOs: the log name, then the record numbers in row order.
QMimeData* LogTableModel::mimeData(const QModelIndexList& indexes) const {
    std::vector<int> rows;
    // The view passes one index per selected cell, so rows repeat; sorting then std::unique leaves
    // each row once. Two rows over five columns give ten indexes and two rows.
    for (const QModelIndex& i : indexes) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QString::fromStdString(session_.name());
    for (int r : rows)
        if (const logs::GridRow* row = session_.pager().row(r)) out << quint32(row->recNo);
    auto* mime = new QMimeData;
    mime->setData(kMimeType, bytes);
    return mime;
}

}  // namespace kq::ui
