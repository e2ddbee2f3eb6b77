#pragma once

#include <stdexcept>
#include <string>

// A value of the current record that cannot be read as asked: a position the
// result does not have, or a quantity that is no whole number. what() is UTF-8.
class RecordReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;

    // record and position count from 0.
    static RecordReadError NoSuchColumn(int record, int position, int columnCount) {
        return RecordReadError("第 " + std::to_string(record + 1) + " 筆資料: 資料表沒有第 " +
                               std::to_string(position + 1) + " 欄 (只有 " +
                               std::to_string(columnCount) + " 欄)");
    }
    static RecordReadError NotWholeNumber(int record, int position, const std::string& text) {
        return RecordReadError("第 " + std::to_string(record + 1) + " 筆資料第 " +
                               std::to_string(position + 1) + " 欄不是整數: \"" + text + "\"");
    }
};

// The current record of the load's result, read by position only. Every
// reading throws RecordReadError for a position the result does not have.
class RecordReader {
  public:
    virtual ~RecordReader() = default;
    virtual int ColumnCount() const = 0;
    // Asked before anything else: some drivers render a null as "0".
    virtual bool IsNull(int position) const = 0;
    // Fractions round half to even; a text must spell a whole number.
    virtual long long AsInteger(int position) const = 0;
    // UTF-8, as the source gives it; null reads as the empty text.
    virtual std::string AsText(int position) const = 0;
};

// A result read forward-only, record after record, as the source yields it.
class ResultReader : public RecordReader {
  public:
    // Moves to the next record, the first one included; false after the last.
    // A fault of the source on the way throws.
    virtual bool Next() = 0;
};
