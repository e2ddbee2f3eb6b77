#pragma once

#include <QStringList>
#include <memory>
#include <string>

#include "orders/DataLinkError.h"

// The program's one database connection, shared by the load and the setup
// dialog's table list.
class DataConnection {
  public:
    DataConnection();
    ~DataConnection();
    DataConnection(const DataConnection&) = delete;
    DataConnection& operator=(const DataConnection&) = delete;

    // Disconnects, then connects to the source that appDir + "main.udl"
    // describes and reports whether the connection is now connected.
    // Throws DataLinkError when the file or the source fails.
    bool OpenDataLink(const std::string& appDir);
    void Disconnect();
    bool IsConnected() const;
    // Names of the source's tables and views, system tables left out, in the
    // order the source gives them.
    QStringList TableNames() const;

    class Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};
