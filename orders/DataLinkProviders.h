#pragma once

#include <QString>
#include <string>

#include "orders/DataLinkError.h"
#include "orders/DataLinkFile.h"

// Adds the Qt SQL connection connectionName for the source that link names,
// set up but not yet opened (a workbook's is already open and filled).
// Throws DataLinkError for a provider we do not support or a source that is
// plainly missing or unreadable.
void AddSourceDatabase(const DataLink& link, const std::string& appDir,
                       const QString& connectionName);

// Checks that a just opened source can be read at all (a file that is no
// database opens without complaint). Returns the driver's error text, empty when fine.
QString ProbeSource(const QString& connectionName);

// The statement with [bracketed] names in the quotes the source uses.
QString WithSourceQuotes(const QString& statement, const QString& connectionName);
