#pragma once

#include <QString>
#include <optional>

// Starts the format editor of the program folder (appDir ends in '/') on one
// format file, detached, with the path as its only argument and no shell in
// between. Returns why it could not start, or nothing once it runs.
std::optional<QString> StartFormatEditor(const QString& appDir, const QString& formatPath);
