#include "labels/ProcessEngineLauncher.h"

#include <QProcess>
#include <QStringList>

#include "platform/Cp950Qt.h"

bool ProcessEngineLauncher::Start(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& workingDirectory) {
    QStringList qtArguments;
    for (const std::string& argument : arguments) qtArguments << FromCp950(argument);
    return QProcess::startDetached(QString::fromStdString(program), qtArguments,
                                   QString::fromStdString(workingDirectory));
}
