#pragma once

#include <string>

class ActionHost;
class DataConnection;
class OrderRows;
struct AppSettings;

// The Load button's action, every step in order: table name check, connect,
// the one statement, every record through AddOrderRow, close, select all and
// the button states "11001". Errors leave as exceptions, as the load catches none.
void LoadOrderList(ActionHost& host, const AppSettings& settings, DataConnection& connection,
                   OrderRows& rows, std::string& sqlText);
