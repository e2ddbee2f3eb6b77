#pragma once

#include <QGuiApplication>

// The wait cursor for as long as the window works without taking input (a
// load or a print run of a long list).
class BusyCursor {
  public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Lifts a wait cursor while the operator is asked something in the middle of
// the work, and puts it back afterwards.
class BusyCursorPause {
  public:
    BusyCursorPause() : paused_(QGuiApplication::overrideCursor() != nullptr) {
        if (paused_) QGuiApplication::restoreOverrideCursor();
    }
    ~BusyCursorPause() {
        if (paused_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    BusyCursorPause(const BusyCursorPause&) = delete;
    BusyCursorPause& operator=(const BusyCursorPause&) = delete;

  private:
    bool paused_;
};
