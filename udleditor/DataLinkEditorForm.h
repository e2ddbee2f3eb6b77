#pragma once

#include <QDialog>
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orders/DataLinkFile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The outcome of a connection test; text never holds a secret of the link.
struct ConnectionTestResult {
    bool connected = false;
    QString text;
};

// What the editor shows of an error: passwords masked, nothing else touched.
QString ErrorText(const std::exception& error);

// Tries the source that link describes without touching the file on disk:
// the link goes to a temporary main.udl, with a relative database path made
// absolute against linkFolder (the folder of the file being edited).
ConnectionTestResult TestDataLink(const DataLink& link, const std::string& linkFolder);

// The editor for main.udl that stands in for the system's data link editor.
class TDataLinkEditorFRM : public QDialog {
    Q_OBJECT

  public:
    // Asks for a data source file; returns its path, or an empty text when the
    // user cancels. The default shows a file dialog; tests hand in their own.
    using FilePicker = std::function<QString(TDataLinkEditorFRM&)>;

    explicit TDataLinkEditorFRM(const QString& path, QWidget* parent = nullptr);

    void SetFilePicker(FilePicker picker);

    // The link as it is saved: keys the editor has no field for are kept; the
    // password only when saving it is allowed, as the Windows editor does.
    DataLink FieldsToDataLink() const;
    // The link as the fields show it, password included: what the connection test uses.
    DataLink ShownLink() const;

    QComboBox* ProviderCMB;
    QLineEdit* DataSourceEDT;
    QPushButton* FileBTN;
    QCheckBox* HeaderCBX;
    QComboBox* DsnCMB;
    QComboBox* DriverCMB;
    QLineEdit* ServerEDT;
    QLineEdit* PortEDT;
    QLineEdit* DatabaseEDT;
    QLineEdit* ExtendedPropertiesEDT;
    QLineEdit* UserIdEDT;
    QLineEdit* PasswordEDT;
    QLineEdit* InitialCatalogEDT;
    QCheckBox* SavePasswordCBX;
    QLabel* StatusSTS;
    QPushButton* TestBTN;
    QPushButton* SaveBTN;
    QPushButton* CancelBTN;

    void TestBTNClick();
    void SaveBTNClick();
    void FileBTNClick();

  private:
    void BuildControls();
    void LoadFile();
    void ShowLink(const DataLink& link);
    int ProviderIndex(const std::string& provider);
    void UpdateFieldStates();
    // Extended Properties and the fields that edit parts of it, kept in step.
    void ShowExtendedParts();
    void SetOdbcPart(const char* key, const QString& value);
    void SetHeaderPart();
    bool IsWorkbook() const;
    bool IsOdbc() const;

    QString path_;
    FilePicker filePicker_;
    bool syncing_ = false;
    std::vector<std::pair<std::string, std::string>> otherProperties_;
};
