#pragma once

#include <string>
#include <vector>

// What unixODBC knows (SQLDataSources, SQLDrivers), for the data link
// editor's lists: names only, user and system data sources together.
std::vector<std::string> OdbcDataSourceNames();
std::vector<std::string> OdbcDriverNames();
