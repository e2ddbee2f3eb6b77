/*
 * Builds and runs the setup dialog. The constructor places fixed-position controls and fills them
 * from the settings and the data connection. It then records what they show in shownAtOpen_. OK
 * hands that record, the current texts and the three check boxes to ApplySetupChoices, writes the
 * result into the shared settings and saves them. The ellipsis buttons go through a replaceable
 * file picker, and the database button starts an editor and closes the dialog as cancelled. A
 * failure while filling the controls is shown in an error box, and the dialog still opens.
 */
#include "setup/SetupForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QUrl>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "labels/EnginePdfOutput.h"
#include "orders/DataConnection.h"
#include "orders/LoadSql.h"
#include "platform/Cp950Qt.h"
#include "platform/ErrorBox.h"
#include "platform/WindowFonts.h"
#include "settings/AppSettings.h"
#include "settings/SetupChoices.h"
#include "setup/PrinterNames.h"

namespace {

// Every control made here uses this face at a pixel size; the dialog itself uses a different font,
// set in BuildControls.
QFont Tahoma(int pixelSize, bool bold = false) {
    return WindowsFont(QStringLiteral("Tahoma"), pixelSize, bold);
}

// Sets all three text roles, so the colour holds whichever role the style uses to paint the
// caption.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// Creates a child of parent at absolute coordinates; Qt's parent-child tree owns and deletes it,
// and no layout moves it.
template <typename Control>
Control* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// All three frames share left 8 and width 369; only the top and the height differ.
QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& caption, int top,
                        int height) {
    auto* box = Place<QGroupBox>(parent, name, 8, top, 369, height);
    box->setTitle(caption);
    box->setFont(Tahoma(16));
    // Only the frame's title is blue; the controls inside keep their own colour.
    box->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    return box;
}

// Every caption label is 61 by 23 pixels, in bold.
QLabel* MakeStaticText(QWidget* parent, const char* name, const QString& caption, int left,
                       int top) {
    auto* text = Place<QLabel>(parent, name, left, top, 61, 23);
    text->setText(caption);
    text->setFont(Tahoma(16, true));
    return text;
}

// The design's lists draw every entry 19 pixels high.
class FixedHeightItems : public QStyledItemDelegate {
  public:
    FixedHeightItems(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    // Keeps the width the style computes and replaces only the height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

  private:
    int height_;
};

// Not editable, so only an offered entry can be picked; a value missing from the list shows as no
// selection and an empty current text.
QComboBox* MakePickList(QWidget* parent, const char* name, int left, int top, int width) {
    auto* list = Place<QComboBox>(parent, name, left, top, width, 27);
    list->setEditable(false);
    // The delegate is parented to the list, which deletes it with itself.
    list->setItemDelegate(new FixedHeightItems(19, list));
    list->setFont(Tahoma(16));
    return list;
}

// Read-only, so a format path changes only through its ellipsis button; the field is painted with
// the tooltip background and black text.
QLineEdit* MakeFormatEdit(QWidget* parent, const char* name, int top) {
    auto* edit = Place<QLineEdit>(parent, name, 68, top, 261, 24);
    edit->setReadOnly(true);
    edit->setFont(Tahoma(13));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
    return edit;
}

// NoFocus keeps the button out of the tab chain, and a click leaves focus where it was.
QToolButton* MakeEllipsisButton(QWidget* parent, const char* name, int top) {
    auto* button = Place<QToolButton>(parent, name, 332, top, 23, 23);
    button->setText(QStringLiteral("..."));
    button->setFont(Tahoma(16, true));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    SetTextColour(button, Qt::black);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* box = Place<QCheckBox>(parent, name, 8, top, 173, 25);
    box->setText(caption);
    box->setFont(Tahoma(16));
    SetTextColour(box, Qt::black);
    return box;
}

// Both dialog buttons stand in one column at left 388; only the top differs.
QPushButton* MakeDialogButton(QWidget* parent, const char* name, const QString& caption, int top,
                              QStyle::StandardPixmap picture) {
    auto* button = Place<QPushButton>(parent, name, 388, top, 105, 29);
    button->setText(caption);
    button->setFont(Tahoma(13, true));
    button->setIcon(parent->style()->standardIcon(picture));
    // Enter presses no button in this dialog.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The operator's name for a setting, for the message about a value that cannot be stored.
QString FieldCaption(std::string_view iniKey) {
    static const std::map<std::string_view, QString> captions = {
        {"TableName", QStringLiteral("資料表")},
        {"LPrinter", QStringLiteral("大標籤印表機")},
        {"MPrinter", QStringLiteral("中標籤印表機")},
        {"SPrinter", QStringLiteral("小標籤印表機")},
        {"LFormat", QStringLiteral("大標籤列印格式")},
        {"MFormat", QStringLiteral("中標籤列印格式")},
        {"SFormat", QStringLiteral("小標籤列印格式")}};
    const auto caption = captions.find(iniKey);
    return caption != captions.end() ? caption->second : QString::fromUtf8(iniKey);
}

QString UnstorableMessage(const UnstorableChoice& choice) {
    const QString character = QString::fromStdString(choice.character);
    // toUcs4 joins a surrogate pair, so a character beyond the basic plane gives its full code
    // point; an empty character gives 0.
    const char32_t codePoint = character.isEmpty() ? 0 : character.toUcs4().value(0);
    // The width of 4 is a minimum: 0x41 prints as 0041, and 0x1F600 prints as 1F600.
    const QString code =
        QStringLiteral("%1").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0')).toUpper();
    return FieldCaption(choice.iniKey) +
           QStringLiteral("含有無法儲存的字元「%1」(U+%2), 請重新選擇!").arg(character, code);
}

// First entry equal to the text, letters compared without regard to case;
// -1 (no selection) when there is none.
int IndexOfCaseless(const QComboBox* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

}  // namespace

TSetupFRM::TSetupFRM(AppSettings& settings, DataConnection& connection,
                     const QStringList& printerNames, QWidget* parent)
    : QDialog(parent), settings_(settings), connection_(connection) {
    // Default picker; SetFilePicker may replace it once the dialog exists.
    filePicker_ = [](TSetupFRM& form) { return form.OpenDLG(); };
    // The controls must exist before FormCreate fills them.
    BuildControls();
    FormCreate(printerNames);
    // Taken after filling, so a control the operator never touches compares equal at OK even when
    // its stored bytes showed with replacement characters.
    shownAtOpen_ = ShownTexts();
}

void TSetupFRM::SetFilePicker(FilePicker picker) { filePicker_ = std::move(picker); }

void TSetupFRM::BuildControls() {
    setObjectName(QStringLiteral("SetupFRM"));
    setFont(WindowsFont(QStringLiteral("MS Sans Serif"), 11));
    setSizeGripEnabled(true);
    // The design's outer size is 511 x 507; Qt sizes the inside of the frame.
    resize(503, 473);
    // Centres the design's outer size on the screen's available area; without a screen the window
    // keeps the place Qt gives it.
    if (const QScreen* screen = this->screen()) {
        QRect frame(QPoint(0, 0), QSize(511, 507));
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    OKBTN = MakeDialogButton(this, "OKBTN", QStringLiteral("確 定"), 16, QStyle::SP_DialogOkButton);
    CancelBTN = MakeDialogButton(this, "CancelBTN", QStringLiteral("取 消"), 52,
                                 QStyle::SP_DialogCancelButton);

    GroupBox1 = MakeGroupBox(this, "GroupBox1", QStringLiteral("印表機選擇"), 8, 121);
    StaticText1 = MakeStaticText(GroupBox1, "StaticText1", QStringLiteral("大標籤:"), 8, 26);
    StaticText2 = MakeStaticText(GroupBox1, "StaticText2", QStringLiteral("中標籤:"), 8, 54);
    StaticText3 = MakeStaticText(GroupBox1, "StaticText3", QStringLiteral("小標籤:"), 8, 82);
    LPrinterCMB = MakePickList(GroupBox1, "LPrinterCMB", 68, 22, 289);
    MPrinterCMB = MakePickList(GroupBox1, "MPrinterCMB", 68, 50, 289);
    SPrinterCMB = MakePickList(GroupBox1, "SPrinterCMB", 68, 78, 289);

    GroupBox2 = MakeGroupBox(this, "GroupBox2", QStringLiteral("列印格式選擇"), 136, 121);
    StaticText5 = MakeStaticText(GroupBox2, "StaticText5", QStringLiteral("大標籤:"), 8, 26);
    StaticText6 = MakeStaticText(GroupBox2, "StaticText6", QStringLiteral("中標籤:"), 8, 54);
    StaticText9 = MakeStaticText(GroupBox2, "StaticText9", QStringLiteral("小標籤:"), 8, 82);
    LFormatEDT = MakeFormatEdit(GroupBox2, "LFormatEDT", 24);
    MFormatEDT = MakeFormatEdit(GroupBox2, "MFormatEDT", 52);
    SFormatEDT = MakeFormatEdit(GroupBox2, "SFormatEDT", 80);
    LFormatBTN = MakeEllipsisButton(GroupBox2, "LFormatBTN", 25);
    MFormatBTN = MakeEllipsisButton(GroupBox2, "MFormatBTN", 53);
    SFormatBTN = MakeEllipsisButton(GroupBox2, "SFormatBTN", 81);

    GroupBox3 = MakeGroupBox(this, "GroupBox3", QStringLiteral("資料庫設定"), 264, 105);
    StaticText4 = MakeStaticText(GroupBox3, "StaticText4", QStringLiteral("資料庫:"), 8, 34);
    DatabaseSetupBTN = Place<QPushButton>(GroupBox3, "DatabaseSetupBTN", 72, 28, 89, 29);
    DatabaseSetupBTN->setText(QStringLiteral("來源設定"));
    DatabaseSetupBTN->setFont(Tahoma(16, true));
    DatabaseSetupBTN->setAutoDefault(false);
    StaticText7 = MakeStaticText(GroupBox3, "StaticText7", QStringLiteral("資料表:"), 8, 62);
    TableNameCMB = MakePickList(GroupBox3, "TableNameCMB", 72, 62, 285);

    AddGapLabelCBX = MakeCheckBox(this, "AddGapLabelCBX", QStringLiteral("加印區隔標籤"), 376);
    AddLastLabelCBX =
        MakeCheckBox(this, "AddLastLabelCBX", QStringLiteral("尾數加印一張標籤"), 408);
    OtherCustomCBX = MakeCheckBox(this, "OtherCustomCBX", QStringLiteral("其他客戶"), 440);

    // The ellipsis buttons are absent because they take no focus.
    const QList<QWidget*> tabOrder = {
        OKBTN,        CancelBTN,       LPrinterCMB,   MPrinterCMB,    SPrinterCMB,
        LFormatEDT,   MFormatEDT,      SFormatEDT,    AddGapLabelCBX, DatabaseSetupBTN,
        TableNameCMB, AddLastLabelCBX, OtherCustomCBX};
    // Starts at 1 so each step chains one entry to the next; focus then moves in this list's
    // order.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(OKBTN, &QPushButton::clicked, this, &TSetupFRM::OKBTNClick);
    connect(CancelBTN, &QPushButton::clicked, this, &TSetupFRM::CancelBTNClick);
    connect(DatabaseSetupBTN, &QPushButton::clicked, this, &TSetupFRM::DatabaseSetupBTNClick);
    connect(LFormatBTN, &QToolButton::clicked, this, &TSetupFRM::LFormatBTNClick);
    connect(MFormatBTN, &QToolButton::clicked, this, &TSetupFRM::MFormatBTNClick);
    connect(SFormatBTN, &QToolButton::clicked, this, &TSetupFRM::SFormatBTNClick);
}

// An error ends the handler where it happened; the dialog opens all the same.
// A stored value whose bytes are not code page 950 is shown with replacement
// characters and stops nothing.
void TSetupFRM::FormCreate(const QStringList& printerNames) {
    // One try block covers every step, so an exception skips the rest. For example, a failure in
    // FillPrinterLists leaves the check boxes unchecked and the table list empty.
    try {
        setWindowTitle(ShownCp950(settings_.Title) + QStringLiteral(" 參數設定"));
        // The lists are cleared before filling, so the entries are never doubled.
        LPrinterCMB->clear();
        MPrinterCMB->clear();
        SPrinterCMB->clear();
        LFormatEDT->setText(ShownCp950(settings_.LFormat));
        MFormatEDT->setText(ShownCp950(settings_.MFormat));
        SFormatEDT->setText(ShownCp950(settings_.SFormat));
        FillPrinterLists(printerNames);
        AddGapLabelCBX->setChecked(settings_.GapLabel);
        AddLastLabelCBX->setChecked(settings_.LastLabel);
        OtherCustomCBX->setChecked(settings_.OtherCustom);
        TableNameCMB->clear();
        FillTableList();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()), this);
    }
}

void TSetupFRM::FillPrinterLists(const QStringList& printerNames) {
    // Walks the names backwards: [A, B, C] is offered as C, B, A in all three lists.
    for (auto name = printerNames.crbegin(); name != printerNames.crend(); ++name) {
        // A name that code page 950 cannot hold has no port to cut (CUPS queue
        // names are plain ASCII); it is offered whole.
        const std::optional<std::string> bytes = ToCp950(*name);
        // The cut may split a double-byte character.
        const QString offered = bytes ? ShownCp950(OfferedPrinterName(*bytes)) : *name;
        LPrinterCMB->addItem(offered);
        MPrinterCMB->addItem(offered);
        SPrinterCMB->addItem(offered);
    }
    // A stored printer not among the entries gets index -1, so its current text reads empty, and
    // that empty text is what OK compares.
    LPrinterCMB->setCurrentIndex(IndexOfCaseless(LPrinterCMB, ShownCp950(settings_.LPrinter)));
    MPrinterCMB->setCurrentIndex(IndexOfCaseless(MPrinterCMB, ShownCp950(settings_.MPrinter)));
    SPrinterCMB->setCurrentIndex(IndexOfCaseless(SPrinterCMB, ShownCp950(settings_.SPrinter)));
}

void TSetupFRM::FillTableList() {
    // AppDir is joined directly to the file name, so it is expected to end in a separator. Without
    // main.udl the table list stays empty.
    if (!QFileInfo::exists(QString::fromUtf8(settings_.AppDir + "main.udl"))) return;
    // A failed open leaves the list empty and shows no error.
    if (!connection_.OpenDataLink(settings_.AppDir)) return;
    const QStringList tables = connection_.TableNames();
    for (const QString& table : tables) {
        // The load unquotes the same way when it checks the stored name.
        TableNameCMB->addItem(QString::fromStdString(UnquoteListedTableName(table.toStdString())));
    }
    if (TableNameCMB->count() == 0) return;
    // An empty stored name selects the first table; a stored name that is not listed selects none.
    TableNameCMB->setCurrentIndex(
        settings_.TableName.empty()
            ? 0
            : IndexOfCaseless(TableNameCMB, ShownCp950(settings_.TableName)));
}

// exec runs the picker modally. A cancel, or no selected file, returns an empty text.
QString TSetupFRM::OpenDLG() {
    QFileDialog picker(this);
    picker.setObjectName(QStringLiteral("OpenDLG"));
    picker.setAcceptMode(QFileDialog::AcceptOpen);
    picker.setFileMode(QFileDialog::ExistingFile);
    picker.setNameFilter(QStringLiteral("格式檔(*.fmt)"));
    picker.setDefaultSuffix(QStringLiteral("fmt"));
    picker.setSizeGripEnabled(true);
    if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty()) return {};
    return picker.selectedFiles().constFirst();
}

// An empty path leaves the field as it was, so cancelling never clears a format.
void TSetupFRM::PickFormatInto(QLineEdit* edit) {
    const QString path = filePicker_(*this);
    if (!path.isEmpty()) edit->setText(path);
}

void TSetupFRM::LFormatBTNClick() { PickFormatInto(LFormatEDT); }
void TSetupFRM::MFormatBTNClick() { PickFormatInto(MFormatEDT); }
void TSetupFRM::SFormatBTNClick() { PickFormatInto(SFormatEDT); }

// Our own editor stands in for the system's handler of data link files; the
// desktop's handler is the fallback. Neither is waited for.
void TSetupFRM::DatabaseSetupBTNClick() {
    const QString appDir = QString::fromUtf8(settings_.AppDir);
    const QString dataLink = appDir + QStringLiteral("main.udl");
    const QString editor = appDir + QString::fromLatin1(kDataLinkEditorName);
    const QFileInfo editorFile(editor);
    // The editor is used only when AppDir is set and names a runnable regular file; otherwise the
    // desktop opens main.udl with its handler.
    if (!appDir.isEmpty() && editorFile.isFile() && editorFile.isExecutable()) {
        QProcess::startDetached(editor, {dataLink}, appDir);
    } else {
        QDesktopServices::openUrl(QUrl::fromLocalFile(dataLink));
    }
    // Closes as cancelled, so nothing chosen in the dialog so far is applied or saved.
    reject();
}

// The braces fill SetupTexts by position, so this order must match its declaration: the table
// name, three printers, then three formats.
SetupTexts TSetupFRM::ShownTexts() const {
    return {TableNameCMB->currentText().toStdString(), LPrinterCMB->currentText().toStdString(),
            MPrinterCMB->currentText().toStdString(),  SPrinterCMB->currentText().toStdString(),
            LFormatEDT->text().toStdString(),          MFormatEDT->text().toStdString(),
            SFormatEDT->text().toStdString()};
}

// Every value is checked before any is taken: one that code page 950 cannot
// hold keeps the dialog open with nothing changed. The dialog closes even when
// the save fails: the settings already hold the new values and the rest of the
// run uses them.
void TSetupFRM::OKBTNClick() {
    const SetupChoices choices{ShownTexts(), AddGapLabelCBX->isChecked(),
                               AddLastLabelCBX->isChecked(), OtherCustomCBX->isChecked()};
    // settings_ is passed as stored and the result is a separate value, so a rejected choice
    // leaves settings_ as it was.
    auto applied = ApplySetupChoices(settings_, shownAtOpen_, choices);
    if (const auto* unstorable = std::get_if<UnstorableChoice>(&applied)) {
        ShowMessageBox(UnstorableMessage(*unstorable), this);
        return;
    }
    // Only AppSettings can remain here, since the other alternative returned above.
    settings_ = std::get<AppSettings>(std::move(applied));
    try {
        SaveSettings(settings_);
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()), this);
    }
    // Runs after the catch, so a failed save still closes the dialog as accepted.
    accept();
}

void TSetupFRM::CancelBTNClick() { reject(); }

// The form lives on the stack, so it is destroyed when exec returns or an exception leaves.
// Exceptions from its constructor are caught as well.
void RunSetupDialog(AppSettings& settings, DataConnection& connection,
                    const QStringList& printerNames, QWidget* parent) {
    try {
        TSetupFRM form(settings, connection, printerNames, parent);
        form.exec();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()), parent);
    }
}

const QStringList& PlatformPrinterNames() {
    // The engine's own PDF output stands first, as a system's print-to-PDF
    // printer would, so that it is offered after the real queues.
    static const QStringList names = [] {
        // A static local, so the queues are read on the first call only. A queue added later in
        // the run is not offered.
        QStringList queues = QPrinterInfo::availablePrinterNames();
        queues.prepend(QString::fromLatin1(kEnginePdfOutput));
        return queues;
    }();
    return names;
}
