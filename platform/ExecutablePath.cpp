/*
 * Gets the program's path from Qt as UTF-8.
 */
#include "platform/ExecutablePath.h"

#include <QCoreApplication>

std::string ExecutablePath() { return QCoreApplication::applicationFilePath().toStdString(); }
