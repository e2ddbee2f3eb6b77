/*
 * Builds the main window from controls at fixed pixel positions, wires its buttons to handlers,
 * and runs start-up: settings, caption, single-instance claim, button states and the first log
 * lines. It also serves as the host that the load and the print run call into. The log lives in
 * MsgMMO, and message and yes/no boxes lift the wait cursor while they are open. Buttons are
 * enabled through a character mask. Each size radio button shows its printer from the settings.
 */
#include "app/MainFRM.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTime>
#include <QToolButton>
#include <QTreeView>
#include <exception>

#include "app/BusyCursor.h"
#include "platform/ApplicationTitle.h"
#include "platform/ButtonPictures.h"
#include "platform/Cp950.h"
#include "platform/Cp950Qt.h"
#include "platform/ErrorBox.h"
#include "platform/SingleInstance.h"
#include "platform/TimeText.h"
#include "platform/WindowFonts.h"

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// Icon-over-text buttons for the top panel; the icon size is the picture's own size, so the
// picture is not scaled.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& caption,
                        const QPixmap& picture, const QRect& geometry) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.size());
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFont(WindowsFont(kTahoma, 16, true));
    button->setGeometry(geometry);
    return button;
}

QRadioButton* SizeButton(QWidget* parent, const char* name, const QString& caption,
                         const QRect& geometry) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(WindowsFont(kTahoma, 16));
    button->setGeometry(geometry);
    return button;
}

// Flat buttons that never take focus, so a click leaves the keyboard focus where it was.
QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& caption,
                         const QRect& geometry) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

TMainFRM::TMainFRM(const std::string& executablePath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MainFRM"));
    // Order matters: CreateActions sets DataLVW's model and ConnectHandlers connects to the
    // buttons, so both need the controls. FormCreate comes last because it writes to the log and
    // the buttons.
    BuildControls();
    CreateActions();
    ConnectHandlers();
    try {
        FormCreate(executablePath);
    } catch (const std::exception& error) {
        // The window still opens with what the completed steps set.
        ShowErrorBox(QString::fromUtf8(error.what()), this);
    }
}

TMainFRM::~TMainFRM() = default;

void TMainFRM::BuildControls() {
    // Every control below is placed by absolute geometry inside this fixed 792 by 635 area.
    setFixedSize(792, 635);
    setFont(WindowsFont(QStringLiteral("MS Sans Serif"), 11));
    setWindowIcon(ApplicationIcon());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(4, 4, 783, 81);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LoadBTN =
        ToolButton(Panel1, "LoadBTN", QStringLiteral("載 入"), LoadPicture(), {12, 8, 65, 65});
    PrintBTN =
        ToolButton(Panel1, "PrintBTN", QStringLiteral("列 印"), PrintPicture(), {89, 8, 65, 65});
    StopBTN =
        ToolButton(Panel1, "StopBTN", QStringLiteral("停 止"), StopPicture(), {168, 8, 65, 65});
    SetupBTN =
        ToolButton(Panel1, "SetupBTN", QStringLiteral("設 定"), SetupPicture(), {246, 8, 65, 65});
    ExitBTN =
        ToolButton(Panel1, "ExitBTN", QStringLiteral("離 開"), ExitPicture(), {324, 8, 65, 65});
    PreviewBTN = ToolButton(Panel1, "PreviewBTN", QStringLiteral("預 覽"), PreviewPicture(),
                            {402, 8, 65, 65});

    StaticText1 = new QLabel(QStringLiteral("印表機:"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(WindowsFont(kTahoma, 16, true));
    StaticText1->setGeometry(4, 92, 61, 23);

    PrinterSTS = new QLabel(this);
    PrinterSTS->setObjectName(QStringLiteral("PrinterSTS"));
    PrinterSTS->setFont(WindowsFont(kTahoma, 13, true));
    PrinterSTS->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    PrinterSTS->setGeometry(64, 92, 723, 23);

    // The frame comes first so that the size buttons, its siblings, lie on top.
    LabelRGP = new QGroupBox(this);
    LabelRGP->setObjectName(QStringLiteral("LabelRGP"));
    LabelRGP->setGeometry(4, 120, 783, 45);
    SLabelRBN = SizeButton(this, "SLabelRBN", QStringLiteral("小標籤"), {16, 132, 77, 25});
    MLabelRBN = SizeButton(this, "MLabelRBN", QStringLiteral("中標籤"), {116, 132, 77, 25});
    LLabelRBN = SizeButton(this, "LLabelRBN", QStringLiteral("大標籤"), {212, 132, 77, 25});

    MsgMMO = new QPlainTextEdit(this);
    MsgMMO->setObjectName(QStringLiteral("MsgMMO"));
    MsgMMO->setFont(WindowsFixedFont(QStringLiteral("Fixedsys"), 16));
    MsgMMO->setGeometry(4, 171, 783, 126);
    MsgMMO->setReadOnly(true);
    MsgMMO->setLineWrapMode(QPlainTextEdit::NoWrap);
    MsgMMO->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MsgMMO->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    SelectAllBTN = SpeedButton(this, "SelectAllBTN", QStringLiteral("選擇全部"), {4, 304, 77, 25});
    ClearAllBTN = SpeedButton(this, "ClearAllBTN", QStringLiteral("清除全部"), {88, 304, 77, 25});

    DataLVW = new QTreeView(this);
    DataLVW->setObjectName(QStringLiteral("DataLVW"));
    DataLVW->setGeometry(4, 336, 783, 293);
    DataLVW->setRootIsDecorated(false);
    DataLVW->setItemsExpandable(false);
    DataLVW->setUniformRowHeights(true);
    DataLVW->setAllColumnsShowFocus(true);
    DataLVW->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataLVW->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Grid lines between the cells, as the report view drew them. A style sheet
    // for the items takes the selection's look from the style sheet alone, so
    // the selected row names its background and text colours, or its text comes
    // out in the highlight's text colour on a pale background.
    DataLVW->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid palette(mid); border-bottom: 1px solid "
        "palette(mid); }"
        "QTreeView::item:selected { background: palette(highlight); "
        "color: palette(highlighted-text); }"));

    // Tab order runs along the toolbar, then the log and the list, then the size buttons as
    // medium, small, large.
    setTabOrder(LoadBTN, PrintBTN);
    setTabOrder(PrintBTN, StopBTN);
    setTabOrder(StopBTN, SetupBTN);
    setTabOrder(SetupBTN, ExitBTN);
    setTabOrder(ExitBTN, PreviewBTN);
    setTabOrder(PreviewBTN, MsgMMO);
    setTabOrder(MsgMMO, DataLVW);
    setTabOrder(DataLVW, MLabelRBN);
    setTabOrder(MLabelRBN, SLabelRBN);
    setTabOrder(SLabelRBN, LLabelRBN);
}

void TMainFRM::ConnectHandlers() {
    connect(LoadBTN, &QToolButton::clicked, this, &TMainFRM::LoadBTNClick);
    connect(PrintBTN, &QToolButton::clicked, this, &TMainFRM::PrintBTNClick);
    connect(StopBTN, &QToolButton::clicked, this, &TMainFRM::StopBTNClick);
    connect(SetupBTN, &QToolButton::clicked, this, &TMainFRM::SetupBTNClick);
    connect(ExitBTN, &QToolButton::clicked, this, &TMainFRM::ExitBTNClick);
    connect(PreviewBTN, &QToolButton::clicked, this, &TMainFRM::PreviewBTNClick);
    connect(SelectAllBTN, &QToolButton::clicked, this, &TMainFRM::SelectAllBTNClick);
    connect(ClearAllBTN, &QToolButton::clicked, this, &TMainFRM::ClearAllBTNClick);
    // A size button reacts only when it becomes the selected one.
    const auto onSelect = [this](QRadioButton* button, void (TMainFRM::*handler)()) {
        // Capturing the member pointer lets one lambda serve all three buttons; toggled also fires
        // for the button losing its check, which the checked test drops.
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked) (this->*handler)();
        });
    };
    onSelect(SLabelRBN, &TMainFRM::SLabelRBNClick);
    onSelect(MLabelRBN, &TMainFRM::MLabelRBNClick);
    onSelect(LLabelRBN, &TMainFRM::LLabelRBNClick);
}

// A stored text that is not code page 950 is shown with replacement characters
// and named in the log; it never stops start-up.
void TMainFRM::FormCreate(const std::string& executablePath) {
    // Registered once before the settings are read and again after the caption is built from them,
    // so the registered title ends up as the full caption.
    SetApplicationTitle(windowTitle());
    InitSettings(AppSettings, executablePath);
    VersionText = cp950::FromUtf8(" 版本 1.7b");
    // Both parts are code page 950 bytes, shown through ShownCp950 like every other stored text.
    const QString title = ShownCp950(AppSettings.Title) + ShownCp950(VersionText);
    setWindowTitle(title + QStringLiteral(" 專業版"));
    SetApplicationTitle(windowTitle());

    // The check needs the full caption: every running instance shares it.
    singleInstance_ = new SingleInstance(this);
    connect(singleInstance_, &SingleInstance::RaiseRequested, this, &TMainFRM::RaiseWindow);
    // Claim fails when another instance already holds this caption; main then exits without
    // showing this window. A later start's request to come forward arrives through RaiseRequested.
    secondInstance_ = !singleInstance_->Claim(windowTitle());

    setToolTip(title);
    // Mask 10001 enables only Load and Setup until a list is loaded.
    SetButtonStates("10001");
    // ClearLog resets logHasLine_, so the first appended line fills the empty first block instead
    // of following a blank line.
    ClearLog();
    for (const std::string& line : UndecodableSettingLines(AppSettings)) AppendPlainLine(line);
}

void TMainFRM::RaiseWindow() {
    if (isMinimized()) {
        // Clears only the minimized bit, keeping the other state flags, and showNormal then
        // restores the window.
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        showNormal();
    }
    raise();
    activateWindow();
    emit RaisedByOtherInstance();
}

void TMainFRM::SetButtonStates(std::string_view mask) {
    const auto on = [mask](std::size_t position) {
        // Positions past the end count as off. For example, "11" enables Load, Print and Preview
        // and disables Stop and Setup.
        return position < mask.size() && mask[position] == '1';
    };
    LoadBTN->setEnabled(on(0));
    PrintBTN->setEnabled(on(1));
    PreviewBTN->setEnabled(on(1));  // the preview runs the print run's job
    StopBTN->setEnabled(on(3));
    SetupBTN->setEnabled(on(4));
}

void TMainFRM::ClearLog() {
    MsgMMO->clear();
    logHasLine_ = false;
}

void TMainFRM::AppendLogLine(const QString& line) {
    // Inserting at the document's end, not at the view's cursor, so a selection in the log does
    // not change where lines go.
    QTextCursor cursor(MsgMMO->document());
    cursor.movePosition(QTextCursor::End);
    if (logHasLine_) cursor.insertBlock();
    cursor.insertText(line);
    logHasLine_ = true;
    // Keeps the newest line in view after each append.
    MsgMMO->verticalScrollBar()->setValue(MsgMMO->verticalScrollBar()->maximum());
}

void TMainFRM::AppendTimedLine(const std::string& text) {
    AppendLogLine(LongTimeText(QTime::currentTime()) + ShownCp950(text));
}

void TMainFRM::AppendPlainLine(const std::string& text) { AppendLogLine(ShownCp950(text)); }

void TMainFRM::ShowMessage(const std::string& text) {
    // While a load or print run has set the wait cursor, the pause restores the normal cursor for
    // the box and puts the wait cursor back on return.
    const BusyCursorPause pause;
    ShowMessageBox(ShownCp950(text), this);
}

bool TMainFRM::Confirm(const std::string& question) {
    const BusyCursorPause pause;
    return AskYesNo(ShownCp950(question), this);
}

// The host's request for a table opens the same setup dialog as the Setup button.
void TMainFRM::ChooseTable() { SetupBTNClick(); }

// 11001 turns on Load, Print, Preview and Setup and turns off Stop.
void TMainFRM::ListLoaded() { SetButtonStates("11001"); }

// While running only Stop is on (position 2 of 00110 is not read); afterwards the loaded state
// 11001 returns.
void TMainFRM::PrintRunning(bool running) { SetButtonStates(running ? "00110" : "11001"); }

// No value while no size button is checked; BuildControls checks none.
std::optional<LabelSize> TMainFRM::SelectedLabelSize() const {
    if (SLabelRBN->isChecked()) return LabelSize::Small;
    if (MLabelRBN->isChecked()) return LabelSize::Medium;
    if (LLabelRBN->isChecked()) return LabelSize::Large;
    return std::nullopt;
}

// Only appends the stop text to the log.
void TMainFRM::StopBTNClick() { AppendPlainLine(cp950::FromUtf8("停止列印!")); }

void TMainFRM::ExitBTNClick() { close(); }

void TMainFRM::ShowPrinterLine(const std::string& printer) {
    PrinterSTS->setText(ShownCp950(printer));
}

// Each size button shows the printer the settings name for that size.
void TMainFRM::SLabelRBNClick() { ShowPrinterLine(AppSettings.SPrinter); }

void TMainFRM::MLabelRBNClick() { ShowPrinterLine(AppSettings.MPrinter); }

void TMainFRM::LLabelRBNClick() { ShowPrinterLine(AppSettings.LPrinter); }
