#pragma once

#include "orders/DataConnectionImpl.h"
#include "orders/RecordReader.h"

// The current record of an open Qt SQL result, read in place with the
// conversions the order rows rely on.
class SqlRecordReader : public ResultReader {
  public:
    explicit SqlRecordReader(QueryCursor cursor) : cursor_(std::move(cursor)) {}

    bool Next() override;
    int ColumnCount() const override { return cursor_.ColumnCount(); }
    bool IsNull(int position) const override;
    long long AsInteger(int position) const override;
    std::string AsText(int position) const override;

  private:
    QVariant At(int position) const;

    QueryCursor cursor_;
    int record_ = -1;  // counted from 0, for the messages
};
