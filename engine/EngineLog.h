#pragma once

#include <QFile>
#include <QString>

// Every line of a run goes to MPRINT.LOG in the working folder and to standard
// error, with the date and time, in UTF-8.
class EngineLog {
  public:
    explicit EngineLog(const QString& path);
    void Info(const QString& text);
    void Error(const QString& text);
    int errorCount() const { return errors_; }

  private:
    void Write(const QString& text);
    QFile file_;
    int errors_ = 0;
};
