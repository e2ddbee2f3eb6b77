#pragma once

#include <QString>

// The application title: the caption of message and error boxes. It is kept
// here, not as Qt's application display name, because X11 appends that name to
// every other window's title.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();
