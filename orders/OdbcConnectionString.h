#pragma once

#include <string>

// The Key=Value;Key=Value form of an ODBC connection string, values in
// {braces} where they hold a ";" ("DRIVER={SQLite3};DATABASE=/data/o.db").
// Keys are matched without regard to case.

// The value of key, braces taken off; empty when the key is missing.
std::string ConnectionStringValue(const std::string& text, const std::string& key);

// text with key set to value: replaced where it stands, appended when
// missing, removed when value is empty. Every other part stays as written.
std::string WithConnectionStringValue(const std::string& text, const std::string& key,
                                      const std::string& value);
