#pragma once

#include <QDialog>
#include <QString>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "orders/DataLinkFile.h"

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
    explicit TDataLinkEditorFRM(const QString& path, QWidget* parent = nullptr);

    // The link as the fields show it; keys the editor has no field for are kept.
    DataLink FieldsToDataLink() const;

    QComboBox* ProviderCMB;
    QLineEdit* DataSourceEDT;
    QLineEdit* ExtendedPropertiesEDT;
    QLineEdit* UserIdEDT;
    QLineEdit* PasswordEDT;
    QLineEdit* InitialCatalogEDT;
    QLabel* StatusSTS;
    QPushButton* TestBTN;
    QPushButton* SaveBTN;
    QPushButton* CancelBTN;

    void TestBTNClick();
    void SaveBTNClick();

  private:
    void BuildControls();
    void LoadFile();
    void ShowLink(const DataLink& link);
    int ProviderIndex(const std::string& provider);

    QString path_;
    std::vector<std::pair<std::string, std::string>> otherProperties_;
};
