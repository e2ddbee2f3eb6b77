/*
 * Presents an OrderStore as a flat Qt table. Column 0 holds the formatted row number with a check
 * box, columns 1 to 18 hold sub-items 0 to 17, and bytes are converted from code page 950 on each
 * request. Appends go into the store first and reach the view only when EndAppend announces them
 * as one row insertion, so shown_ may trail the store's count. Clear resets the whole model, and
 * check changes emit dataChanged on column 0 only.
 */
#include "orders/OrderListModel.h"

#include <string_view>

#include "platform/Cp950.h"
#include "platform/Cp950Qt.h"

namespace {

struct Column {
    const char* caption;
    int width;
};

// One entry per view column, in view order; ColumnWidth reads the pixel widths from here.
constexpr Column kColumns[OrderListModel::kColumnCount] = {
    {"項次", 50},         {"廠商代號", 60},     {"品號", 90},          {"品名規格", 210},
    {"實交數", 50},       {"DATE CODE", 70},    {"小標最小量", 70},    {"中標最小量", 70},
    {"大標最小量", 70},   {"Data1(@@06)", 100}, {"Data2(@@07)", 100},  {"Data3(@@08)", 100},
    {"Data4(@@09)", 100}, {"Data5(@@10)", 100}, {"Data6(@@11)", 100},  {"Data7(@@12)", 100},
    {"Data8(@@13)", 100}, {"Data9(@@14)", 100}, {"Data10(@@15)", 100},
};

// Rows come from the code page 950 converter, so this only fails on bytes
// that a source slipped past it; show them rather than fail the paint.
QString ScreenText(std::string_view bytes) {
    try {
        return FromCp950(bytes);
    } catch (const cp950::ConversionError&) {
        // Latin-1 gives one character per byte, so undecodable bytes still show, each as some
        // character.
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
}

}  // namespace

int OrderListModel::ColumnWidth(int column) {
    // Any column outside the table has width 0.
    return column >= 0 && column < kColumnCount ? kColumns[column].width : 0;
}

OrderListModel::OrderListModel(QObject* parent) : QAbstractTableModel(parent) {}

int OrderListModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(shown_);
}

int OrderListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    // Column c shows sub-item c - 1, so column 3 shows NameSpec; an index past the row's last
    // sub-item shows empty text.
    const OrderRow row = store_.Row(static_cast<std::size_t>(index.row()));
    if (role == Qt::CheckStateRole && index.column() == 0) {
        return row.Checked() ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole) return {};
    if (index.column() == 0) return ScreenText(row.Caption());
    return ScreenText(row.SubItem(static_cast<std::size_t>(index.column() - 1)));
}

bool OrderListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != 0 ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    // Returns true even when the row already had that state.
    SetChecked(static_cast<std::size_t>(index.row()), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags OrderListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Nothing is editable; only column 0 can be checked.
    if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf8(kColumns[section].caption);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void OrderListModel::Clear() {
    beginResetModel();
    store_.Clear();
    shown_ = 0;
    endResetModel();
}

void OrderListModel::EndAppend() {
    if (store_.Count() == shown_) return;
    // Only the rows from shown_ to the store's end are announced: with 10 rows shown and 25
    // stored, rows 10 to 24 are inserted.
    beginInsertRows(QModelIndex(), static_cast<int>(shown_), static_cast<int>(store_.Count()) - 1);
    shown_ = store_.Count();
    endInsertRows();
}

void OrderListModel::SetChecked(std::size_t index, bool checked) {
    // An unchanged state emits nothing; an index past the store makes Row throw std::out_of_range.
    if (store_.Row(index).Checked() == checked) return;
    store_.SetChecked(index, checked);
    const QModelIndex cell = this->index(static_cast<int>(index), 0);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

void OrderListModel::SetAllChecked(bool checked) {
    store_.SetAllChecked(checked);
    if (shown_ == 0) return;
    // Rows that are stored but not yet shown are set too, and they appear checked once EndAppend
    // announces them.
    emit dataChanged(index(0, 0), index(static_cast<int>(shown_) - 1, 0), {Qt::CheckStateRole});
}
