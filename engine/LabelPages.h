#pragma once

#include <QPainter>
#include <QString>
#include <stdexcept>

// Where a job's labels go, one page per label, blank labels included.
class LabelPages {
  public:
    class Error : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    virtual ~LabelPages() = default;
    // The painter for a new page; throws Error when the output cannot take it.
    virtual QPainter& NextPage() = 0;
    // Ends the job; false when the device reported a failure, Error when a file
    // could not be written whole.
    virtual bool Finish() = 0;
    virtual QString Describe() const = 0;
};
