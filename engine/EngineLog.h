#pragma once

#include <QFile>
#include <QString>

// Every line of a run goes to MPRINT.LOG in the working folder and to standard
// error, with the date and time, in UTF-8. Outside texts in a line are escaped,
// so each message stays one line. After the first kMaxErrorLines errors the rest
// are only counted: a damaged data file of a million lines must not write a
// million lines.
class EngineLog {
  public:
    static constexpr int kMaxErrorLines = 100;

    explicit EngineLog(const QString& path);
    void Info(const QString& text);
    void Error(const QString& text);
    int errorCount() const { return errors_; }
    int unloggedErrors() const { return errors_ > kMaxErrorLines ? errors_ - kMaxErrorLines : 0; }

  private:
    void Write(const QString& text);
    QFile file_;
    int errors_ = 0;
};
