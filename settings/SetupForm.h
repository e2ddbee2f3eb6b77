#pragma once

#include <QDialog>
#include <QStringList>

class DataConnection;
struct AppSettings;

class TSetupFRM;

// The Setup button's action: creates a new dialog, shows it modally and
// destroys it; an error that leaves the modal display is shown in the error box.
void RunSetupDialog(AppSettings& settings, DataConnection& connection,
                    const QStringList& printerNames, QWidget* parent);

// The platform's printer list, taken once per run.
const QStringList& PlatformPrinterNames();
