/*
 * Reads the current record of a Qt SQL query cursor by position, with the same conversions the
 * SQLite reader applies. Next moves the cursor and counts records so that error messages can name
 * the record. Every reading goes through At, which checks the position before the cursor is asked
 * for a value. TextOf writes any value as UTF-8 text chosen by its Qt type. AsInteger accepts
 * whole-number, fractional and text values and throws RecordReadError for anything else.
 */
#include "orders/SqlRecordReader.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "orders/DateTimeText.h"
#include "orders/ValueConversion.h"

namespace {

bool IsTextType(int type) { return type == QMetaType::QString || type == QMetaType::QByteArray; }

bool IsWholeNumberType(int type) {
    return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
           type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort ||
           type == QMetaType::Long || type == QMetaType::ULong;
}

bool IsFractionalType(int type) { return type == QMetaType::Double || type == QMetaType::Float; }

CalendarDate CalendarDateOf(const QDate& date) {
    return {date.year(), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day())};
}

// An invalid date or date/time shows as nothing, as Qt writes it.
std::string TextOfDate(const QDate& date) {
    return date.isValid() ? DateText(CalendarDateOf(date)) : std::string();
}

std::string TextOfDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid()) return {};
    const QTime time = dateTime.time();
    // Seconds are the finest unit kept; any milliseconds of the value are dropped.
    return DateTimeText(CalendarDateOf(dateTime.date()),
                        {time.hour(), time.minute(), time.second()});
}

// The text is chosen by type id, so a bool reads "True" or "False" and a double 3.0 reads "3"
// rather than in Qt's own form. Only types not listed here fall back to QVariant::toString.
std::string TextOf(const QVariant& value) {
    const int type = value.typeId();
    if (type == QMetaType::QByteArray) return value.toByteArray().toStdString();
    if (type == QMetaType::QString) return value.toString().toStdString();
    if (IsWholeNumberType(type)) return std::to_string(value.toLongLong());
    if (IsFractionalType(type)) return TextFromNumber(value.toDouble());
    if (type == QMetaType::Bool) return value.toBool() ? "True" : "False";
    if (type == QMetaType::QDate) return TextOfDate(value.toDate());
    if (type == QMetaType::QDateTime) return TextOfDateTime(value.toDateTime());
    return value.toString().toStdString();
}

}  // namespace

bool SqlRecordReader::Next() {
    if (!cursor_.Next()) return false;
    // record_ starts at -1, so the first record reached counts as 0 in the messages.
    ++record_;
    return true;
}

QVariant SqlRecordReader::At(int position) const {
    if (position < 0 || position >= cursor_.ColumnCount()) {
        throw RecordReadError::NoSuchColumn(record_, position, cursor_.ColumnCount());
    }
    return cursor_.Value(position);
}

bool SqlRecordReader::IsNull(int position) const { return At(position).isNull(); }

long long SqlRecordReader::AsInteger(int position) const {
    const QVariant value = At(position);
    const int type = value.typeId();
    std::optional<long long> integer;
    if (IsWholeNumberType(type)) {
        integer = value.toLongLong();
    } else if (IsFractionalType(type)) {
        integer = IntegerFromNumber(value.toDouble());
    } else if (IsTextType(type)) {
        integer = IntegerFromText(TextOf(value));
    }
    // A bool, a date or any other unlisted type leaves integer empty and throws with the value's
    // text. So does a text such as "2.5", since only number types are rounded.
    if (!integer) {
        throw RecordReadError::NotWholeNumber(record_, position, TextOf(value));
    }
    return *integer;
}

std::string SqlRecordReader::AsText(int position) const {
    const QVariant value = At(position);
    // Null is tested first: a null number would otherwise read through TextOf as "0".
    return value.isNull() ? std::string() : TextOf(value);
}
