#pragma once

#include <QFont>
#include <QString>

// A font by family and pixel size with a Traditional Chinese family behind
// it; without one Qt draws Chinese with Japanese glyph shapes.
QFont WindowsFont(const QString& family, int pixelSize, bool bold = false);
// The same behind a fixed-pitch family.
QFont WindowsFixedFont(const QString& family, int pixelSize);
