#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The fields of a data link file (main.udl). Texts are UTF-8: they are paths
// and connection strings of this system, not texts of the order data.
struct DataLink {
    std::string Provider;
    std::string DataSource;
    std::string ExtendedProperties;
    std::string UserId;
    std::string Password;
    std::string InitialCatalog;
    // Every other Key=Value pair of the file, in the file's order.
    std::vector<std::pair<std::string, std::string>> OtherProperties;
};

// what() is UTF-8, names the file, the fault and at most a key, never a value of the file.
class DataLinkFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A data link file holds one line that matters; anything larger is not one.
inline constexpr std::size_t kMaxDataLinkFileBytes = 1024 * 1024;

// Reads a file written by the Windows editor (UTF-16LE with a byte-order mark)
// or a plain UTF-8 one. Throws DataLinkFileError when the file is missing,
// not a regular file, larger than kMaxDataLinkFileBytes, empty or not a data
// link file, or when a quoted value lacks its closing quote.
DataLink ReadDataLinkFile(const std::string& path);
// Writes UTF-16LE with a byte-order mark through a temporary file renamed over
// path, so a reader never sees half a file. Throws DataLinkFileError.
void WriteDataLinkFile(const std::string& path, const DataLink& link);

// The parsing and formatting steps of the two functions above, on UTF-8 text.
DataLink ParseDataLinkText(const std::string& utf8, const std::string& pathForErrors);
std::string FormatDataLinkText(const DataLink& link);

// The secrets a data link carries (its password, and a password inside the
// Extended Properties' ODBC string), for RedactSecrets over a driver's text.
std::vector<std::string> SecretsOf(const DataLink& link);
