#pragma once

#include <QAbstractTableModel>

#include "orders/OrderRow.h"

// The order list as the list view shows it: the row number with its check box
// in column 0, then sub-items 0 to 17; texts converted from code page 950 for
// the screen only.
class OrderListModel : public QAbstractTableModel, public OrderRows {
    Q_OBJECT

  public:
    static constexpr int kColumnCount = 19;
    // Column widths in pixels, as the list view should size its columns.
    static int ColumnWidth(int column);

    explicit OrderListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const OrderStore& Store() const override { return store_; }
    void Clear() override;
    void AppendRow(int number) override { store_.AppendRow(number); }
    void AppendSubItem(std::string_view bytes) override { store_.AppendSubItem(bytes); }
    void EndAppend() override;
    void SetChecked(std::size_t index, bool checked) override;
    // One signal for the whole list, however long.
    void SetAllChecked(bool checked) override;

  private:
    OrderStore store_;
    // Rows appended but not yet announced to the view stay out of rowCount().
    std::size_t shown_ = 0;
};
