#pragma once

#include <stdexcept>
#include <string>

// A value of the current record that cannot be read as asked: a position the
// result does not have, or a quantity that is no whole number. what() is UTF-8.
class RecordReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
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
