#pragma once

#include <QString>

class QWidget;

// The application's standard error box: error icon, the message as plain
// text, the application title as caption.
void ShowErrorBox(const QString& message, QWidget* parent = nullptr);
// A modal message box with one OK button and the application title as caption.
void ShowMessageBox(const QString& message, QWidget* parent = nullptr);
// A modal question with Yes and No, No the default; true for Yes.
bool AskYesNo(const QString& question, QWidget* parent = nullptr);
