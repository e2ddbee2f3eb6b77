#pragma once

#include <string>

class LoadHost;
class DataConnection;
class OrderRows;
struct AppSettings;

// The Load button's action, every step in order: table name check, connect,
// the one statement, every record through AddOrderRow, close, select all and
// tell the host the list is loaded. Errors leave as exceptions, as the load catches none.
void LoadOrderList(LoadHost& host, const AppSettings& settings, DataConnection& connection,
                   OrderRows& rows, std::string& sqlText);
