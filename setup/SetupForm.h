#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "settings/SetupChoices.h"

class DataConnection;
struct AppSettings;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The setup dialog: printers and format files per label size, the table to
// load, the data source and the three printing options. It holds no state of
// its own beyond its controls; OK writes them into the settings and saves.
class TSetupFRM : public QDialog {
    Q_OBJECT

  public:
    // Asks for a format file; returns its full path, or an empty text when the
    // user cancels. The default shows OpenDLG; tests hand in their own.
    using FilePicker = std::function<QString(TSetupFRM&)>;

    // FormCreate runs here, before anything is shown.
    TSetupFRM(AppSettings& settings, DataConnection& connection, const QStringList& printerNames,
              QWidget* parent = nullptr);

    void SetFilePicker(FilePicker picker);

    QPushButton* OKBTN;
    QPushButton* CancelBTN;
    QGroupBox* GroupBox1;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    QComboBox* LPrinterCMB;
    QComboBox* MPrinterCMB;
    QComboBox* SPrinterCMB;
    QGroupBox* GroupBox2;
    QLabel* StaticText5;
    QLabel* StaticText6;
    QLabel* StaticText9;
    QLineEdit* LFormatEDT;
    QLineEdit* MFormatEDT;
    QLineEdit* SFormatEDT;
    QToolButton* LFormatBTN;
    QToolButton* MFormatBTN;
    QToolButton* SFormatBTN;
    QGroupBox* GroupBox3;
    QLabel* StaticText4;
    QPushButton* DatabaseSetupBTN;
    QLabel* StaticText7;
    QComboBox* TableNameCMB;
    QCheckBox* AddGapLabelCBX;
    QCheckBox* AddLastLabelCBX;
    QCheckBox* OtherCustomCBX;

    void OKBTNClick();
    void CancelBTNClick();
    void DatabaseSetupBTNClick();
    void LFormatBTNClick();
    void MFormatBTNClick();
    void SFormatBTNClick();

  private:
    void BuildControls();
    void FormCreate(const QStringList& printerNames);
    void FillPrinterLists(const QStringList& printerNames);
    void FillTableList();
    void PickFormatInto(QLineEdit* edit);
    QString OpenDLG();
    SetupTexts ShownTexts() const;

    AppSettings& settings_;
    DataConnection& connection_;
    FilePicker filePicker_;
    // What the controls showed when the dialog opened.
    SetupTexts shownAtOpen_;
};

// The Setup button's action: creates a new dialog, shows it modally and
// destroys it; an error that leaves the modal display is shown in the error box.
void RunSetupDialog(AppSettings& settings, DataConnection& connection,
                    const QStringList& printerNames, QWidget* parent);

// The platform's printer list, taken once per run: the CUPS queues, and the
// print engine's PDF output (labels.pdf in the working folder), kEnginePdfOutput.
const QStringList& PlatformPrinterNames();

// The program that stands in for the system's data link editor; it is looked
// for in AppDir.
inline constexpr const char* kDataLinkEditorName = "DataLinkEditor";
