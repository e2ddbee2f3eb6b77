#pragma once

#include <string>

// The running program's full path in UTF-8, as the system reports it (not the
// command line). Needs the application object.
std::string ExecutablePath();
