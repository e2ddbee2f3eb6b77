#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ActionHost.h"
#include "settings/AppSettings.h"

class PreviewWindow;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class QTreeView;
class OrderRows;
class SingleInstance;

// What the Load, Print and Setup handlers keep between clicks: the data
// connection and the print run's working fields. Defined with those handlers.
struct MainFormActions;
struct MainFormActionsDeleter {
    void operator()(MainFormActions* actions) const;
};

// The program's main window.
class TMainFRM : public QWidget, public ActionHost {
    Q_OBJECT

  public:
    // FormCreate runs here, before the window is shown. executablePath places
    // the settings file and AppDir.
    explicit TMainFRM(const std::string& executablePath, QWidget* parent = nullptr);
    ~TMainFRM() override;

    // Another instance holds the caption: this one is not to be shown.
    bool IsSecondInstance() const { return secondInstance_; }

    void AppendTimedLine(const std::string& text) override;
    void AppendPlainLine(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    bool Confirm(const std::string& question) override;
    void ChooseTable() override;
    void ListLoaded() override;
    std::optional<LabelSize> SelectedLabelSize() const override;
    void PrintRunning(bool running) override;

    // Load, Print, Stop, Setup from a five-character mask; position 3 is not read.
    void SetButtonStates(std::string_view mask);

    void LoadBTNClick();
    void PrintBTNClick();
    void StopBTNClick();
    void SetupBTNClick();
    void ExitBTNClick();
    // Opens the preview of what Print would print now.
    void PreviewBTNClick();
    void SLabelRBNClick();
    void MLabelRBNClick();
    void LLabelRBNClick();
    void SelectAllBTNClick();
    void ClearAllBTNClick();

    // The order list behind DataLVW.
    const OrderRows& Orders() const;

    QFrame* Panel1;
    QToolButton* LoadBTN;
    QToolButton* PrintBTN;
    QToolButton* StopBTN;
    QToolButton* SetupBTN;
    QToolButton* ExitBTN;
    QToolButton* PreviewBTN;
    QLabel* StaticText1;
    QLabel* PrinterSTS;
    QGroupBox* LabelRGP;
    QRadioButton* SLabelRBN;
    QRadioButton* MLabelRBN;
    QRadioButton* LLabelRBN;
    QPlainTextEdit* MsgMMO;
    QToolButton* SelectAllBTN;
    QToolButton* ClearAllBTN;
    QTreeView* DataLVW;

    ::AppSettings AppSettings;
    std::string VersionText;
    std::string SqlText;
    std::unique_ptr<MainFormActions, MainFormActionsDeleter> Actions;
    // The open preview, if any; a new one replaces it.
    QPointer<PreviewWindow> Preview;

  signals:
    // The window came to the front because another start of the program asked.
    void RaisedByOtherInstance();

  private:
    void BuildControls();
    // The data connection, the order list's model and the print run's state.
    void CreateActions();
    void ConnectHandlers();
    void FormCreate(const std::string& executablePath);
    void ClearLog();
    void AppendLogLine(const QString& line);
    void ShowPrinterLine(const std::string& printer);
    void RaiseWindow();

    SingleInstance* singleInstance_ = nullptr;
    bool secondInstance_ = false;
    // The log is declared with one empty line, which stays until start-up
    // clears the log.
    bool logHasLine_ = true;
};
