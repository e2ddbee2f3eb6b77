#pragma once

#include <QIcon>
#include <QPixmap>

// The tool buttons' pictures and the application icon, drawn at run time; the
// main window and the build step that writes the desktop icons both use them.
QPixmap LoadPicture();     // an open yellow folder with a sheet, 32 x 32
QPixmap PrintPicture();    // a printer, 32 x 32
QPixmap StopPicture();     // a red round sign with a white cross, 29 x 29
QPixmap SetupPicture();    // a window with a gear wheel, 32 x 32
QPixmap ExitPicture();     // a red square with a power symbol, 32 x 32
QPixmap PreviewPicture();  // a label under a magnifying glass, 32 x 32
QIcon ApplicationIcon();   // a blue folder with a printer in front, 32 x 32 and 16 x 16

// The application icon's picture at any size, for the desktop's icon theme.
QPixmap ApplicationPicture(int size);
