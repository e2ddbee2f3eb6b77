#pragma once

#include <stdexcept>

// Raised when main.udl cannot be read or the source it names cannot be opened
// or queried. what() is UTF-8 and never holds a password.
class DataLinkError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
