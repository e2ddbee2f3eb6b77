#pragma once

#include <optional>
#include <stdexcept>

#include "labels/LabelRecord.h"
#include "labels/LabelSize.h"

class MessageLog;
class PrintHost;
class OrderRows;
struct AppSettings;
struct PrintTarget;

// Raised when the delivered quantity of a "MUL" row is not a whole number; what() is
// UTF-8 and names the row, its part number and the text.
class MulQuantityError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Takes the label size the host says was chosen and sets the format file,
// printer and format folder for it. Without one, shows the operator the message and
// returns nothing.
std::optional<LabelSize> ChooseLabelSize(PrintHost& host, const AppSettings& settings,
                                         PrintTarget& target);

// Walks the ticked rows, gathers groups of one vendor code and part number, and hands
// their label runs to sink in order; data faults go to the message log as plain lines.
// Throws MulQuantityError, leaving the records already handed over.
void BuildLabelJob(LabelSize size, LabelSink& sink, const OrderRows& rows,
                   const AppSettings& settings, const PrintTarget& target, MessageLog& log);
