#pragma once

#include "orders/DataConnectionImpl.h"
#include "orders/RecordReader.h"

// One record of a result held in memory, read with the conversions the order
// rows rely on.
class SqlRecordReader : public RecordReader {
  public:
    explicit SqlRecordReader(const QueryResult& result) : result_(result) {}
    void MoveTo(int record) { record_ = record; }

    int ColumnCount() const override { return result_.columnCount; }
    bool IsNull(int position) const override;
    long long AsInteger(int position) const override;
    std::string AsText(int position) const override;

  private:
    const QVariant& At(int position) const;

    const QueryResult& result_;
    int record_ = 0;
};
