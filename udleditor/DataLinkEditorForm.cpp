/*
 * Loads a data link file into a dialog of provider, data source, ODBC and credential fields, keeps
 * those fields and the Extended Properties text in step, and tests or saves the result. The
 * constructor builds the controls, loads the file through ShowLink, and then sets which fields are
 * enabled. Edits to the DSN, driver, server, port, database, header box or data source rewrite one
 * part of Extended Properties, and typing in Extended Properties refills those fields. syncing_
 * stops each such update from setting off the reverse one. ShownLink feeds the connection test,
 * which works on a temporary copy; FieldsToDataLink, which drops the password unless allowed, is
 * what Save writes.
 */
#include "udleditor/DataLinkEditorForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

#include "orders/DataConnection.h"
#include "orders/OdbcCatalog.h"
#include "orders/OdbcConnectionString.h"
#include "orders/WorkbookLink.h"
#include "platform/Redaction.h"
#include "platform/WindowFonts.h"

namespace {

// One combo entry: the caption is what the user sees, and the name becomes the row's item data,
// which is saved as the link's Provider.
struct KnownProvider {
    const char* caption;  // UTF-8
    const char* name;     // as written into the file
};

// Exactly the providers the load accepts, in this order.
constexpr KnownProvider kKnownProviders[] = {
    {"SQLite 資料庫檔", "SQLite"},
    {"ODBC 資料來源 (MSDASQL)", "MSDASQL.1"},
    {"活頁簿 (.xlsx .xlsm .xls .ods .csv)", "Microsoft.ACE.OLEDB.12.0"},
};
// Row numbers in kKnownProviders, and so in ProviderCMB; reordering the table means changing these
// too. Row 0, the SQLite entry, is also ProviderIndex's fallback.
constexpr int kOdbcEntry = 1;
constexpr int kWorkbookEntry = 2;

// "MSDASQL" and "MSDASQL.1" name the same provider; so do the versions of
// the spreadsheet provider.
bool SameProvider(const QString& a, const QString& b) {
    // Reduces a provider name to a comparison key: lower-case, with both spreadsheet prefixes
    // folded into one key and anything else cut at its first dot. For example "MSDASQL.1" gives
    // "msdasql", "SQLite" gives "sqlite", and "Microsoft.Jet.OLEDB.4.0" gives "spreadsheet".
    const auto family = [](const QString& name) {
        const QString lower = name.toLower();
        if (lower.startsWith(QStringLiteral("microsoft.ace.oledb")) ||
            lower.startsWith(QStringLiteral("microsoft.jet.oledb"))) {
            return QStringLiteral("spreadsheet");
        }
        // A name with no dot comes back whole.
        return lower.section(QLatin1Char('.'), 0, 0);
    };
    return family(a) == family(b);
}

QFont EditorFont() { return WindowsFont(QStringLiteral("Tahoma"), 13); }

// The object name lets the widget be found by name with findChild.
QLineEdit* NamedEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Keeps the button from becoming the dialog's default when it takes focus, so Enter in a field
    // does not click it.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Only RedactSecrets changes the message; the rest of what() passes through unchanged.
QString ErrorText(const std::exception& error) {
    return QString::fromStdString(RedactSecrets(error.what()));
}

ConnectionTestResult TestDataLink(const DataLink& link, const std::string& linkFolder) {
    ConnectionTestResult result;
    try {
        // The temporary folder and the main.udl inside it are deleted when scratch leaves scope.
        // connection is declared later, so it is destroyed first and releases what it holds before
        // the folder goes.
        QTemporaryDir scratch;
        if (!scratch.isValid()) throw std::runtime_error("無法建立暫存資料夾");
        DataLink copy = link;
        // The copy lives elsewhere; a database path relative to the edited file
        // must still name the same file.
        const QString source = QString::fromStdString(copy.DataSource);
        // For example, "orders.db" with linkFolder "/data" becomes "/data/orders.db", but only if
        // that file exists; otherwise the relative path is left as written.
        if (!source.isEmpty() && QDir::isRelativePath(source)) {
            const QString besideLink = QDir(QString::fromStdString(linkFolder)).filePath(source);
            if (QFileInfo::exists(besideLink)) copy.DataSource = besideLink.toStdString();
        }
        // OpenDataLink takes the folder, with its trailing slash, and not the file, so the copy
        // must be named main.udl inside it.
        const std::string scratchDir = scratch.path().toStdString() + "/";
        WriteDataLinkFile(scratchDir + "main.udl", copy);
        DataConnection connection;
        result.connected = connection.OpenDataLink(scratchDir);
        // The table list is read even after a failed open, but it is shown only on success. Two
        // tables "a" and "b" give "連線成功: 2 個資料表 (a, b)".
        const QStringList tables = connection.TableNames();
        result.text =
            result.connected
                ? QStringLiteral("連線成功: %1 個資料表").arg(tables.size()) +
                      (tables.isEmpty() ? QString()
                                        : QStringLiteral(" (") + tables.join(QStringLiteral(", ")) +
                                              QLatin1Char(')'))
                : QStringLiteral("連線失敗");
    } catch (const std::exception& error) {
        result.connected = false;
        // The connection has already searched the driver's text for the
        // link's secrets; searching the whole text again would mask paths.
        result.text = QStringLiteral("連線失敗: ") + ErrorText(error);
    }
    return result;
}

// BuildControls must come before LoadFile because loading fills its widgets. UpdateFieldStates
// runs last because ShowLink triggers it only when the provider row actually changes.
TDataLinkEditorFRM::TDataLinkEditorFRM(const QString& path, QWidget* parent)
    : QDialog(parent), path_(path) {
    // The dialog starts in the edited file's folder. Its filter follows the provider chosen when
    // the button is pressed.
    filePicker_ = [](TDataLinkEditorFRM& editor) {
        const QString filter =
            editor.IsWorkbook()
                ? QStringLiteral("活頁簿 (*.xlsx *.xlsm *.xls *.ods *.csv)")
                : QStringLiteral("SQLite 資料庫 (*.db *.sqlite *.sqlite3);;所有檔案 (*)");
        return QFileDialog::getOpenFileName(&editor, QStringLiteral("選擇資料來源檔案"),
                                            QFileInfo(editor.path_).absolutePath(), filter);
    };
    BuildControls();
    LoadFile();
    UpdateFieldStates();
}

// Replaces the constructor's dialog-based picker; FileBTNClick calls whichever one is set.
void TDataLinkEditorFRM::SetFilePicker(FilePicker picker) { filePicker_ = std::move(picker); }

void TDataLinkEditorFRM::BuildControls() {
    setObjectName(QStringLiteral("DataLinkEditorFRM"));
    setFont(EditorFont());
    setWindowTitle(QStringLiteral("資料連結設定 - ") + QFileInfo(path_).fileName());

    // The item data starts as the table's name, but ProviderIndex may overwrite it with the
    // spelling the file uses.
    ProviderCMB = new QComboBox(this);
    ProviderCMB->setObjectName(QStringLiteral("ProviderCMB"));
    for (const KnownProvider& provider : kKnownProviders) {
        ProviderCMB->addItem(QString::fromUtf8(provider.caption),
                             QString::fromLatin1(provider.name));
    }
    DataSourceEDT = NamedEdit(this, "DataSourceEDT");
    FileBTN = NamedButton(this, "FileBTN", QStringLiteral("..."));
    FileBTN->setFocusPolicy(Qt::NoFocus);
    FileBTN->setFixedWidth(32);
    HeaderCBX = new QCheckBox(QStringLiteral("第一列是欄位名稱"), this);
    HeaderCBX->setObjectName(QStringLiteral("HeaderCBX"));
    HeaderCBX->setChecked(true);
    DsnCMB = new QComboBox(this);
    DsnCMB->setObjectName(QStringLiteral("DsnCMB"));
    DsnCMB->setEditable(true);
    // The empty first entry lets a link with no DSN show a blank field. Being editable, the box
    // also accepts names that are not listed.
    DsnCMB->addItem(QString());
    for (const std::string& name : OdbcDataSourceNames())
        DsnCMB->addItem(QString::fromStdString(name));
    DriverCMB = new QComboBox(this);
    DriverCMB->setObjectName(QStringLiteral("DriverCMB"));
    DriverCMB->setEditable(true);
    DriverCMB->addItem(QString());
    for (const std::string& name : OdbcDriverNames())
        DriverCMB->addItem(QString::fromStdString(name));
    ServerEDT = NamedEdit(this, "ServerEDT");
    PortEDT = NamedEdit(this, "PortEDT");
    DatabaseEDT = NamedEdit(this, "DatabaseEDT");
    ExtendedPropertiesEDT = NamedEdit(this, "ExtendedPropertiesEDT");
    UserIdEDT = NamedEdit(this, "UserIdEDT");
    PasswordEDT = NamedEdit(this, "PasswordEDT");
    PasswordEDT->setEchoMode(QLineEdit::Password);
    InitialCatalogEDT = NamedEdit(this, "InitialCatalogEDT");
    // Off unless the file already holds a password: as on Windows, a
    // password is written only when the user allows it.
    SavePasswordCBX = new QCheckBox(QStringLiteral("允許儲存密碼"), this);
    SavePasswordCBX->setObjectName(QStringLiteral("SavePasswordCBX"));
    StatusSTS = new QLabel(this);
    StatusSTS->setObjectName(QStringLiteral("StatusSTS"));
    StatusSTS->setWordWrap(true);
    TestBTN = NamedButton(this, "TestBTN", QStringLiteral("測試連線"));
    SaveBTN = NamedButton(this, "SaveBTN", QStringLiteral("儲 存"));
    CancelBTN = NamedButton(this, "CancelBTN", QStringLiteral("取 消"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("提供者:"), ProviderCMB);
    auto* source = new QHBoxLayout;
    source->addWidget(DataSourceEDT);
    source->addWidget(FileBTN);
    fields->addRow(QStringLiteral("資料來源:"), source);
    fields->addRow(QString(), HeaderCBX);
    fields->addRow(QStringLiteral("ODBC 資料來源名稱 (DSN):"), DsnCMB);
    fields->addRow(QStringLiteral("ODBC 驅動程式:"), DriverCMB);
    fields->addRow(QStringLiteral("伺服器:"), ServerEDT);
    fields->addRow(QStringLiteral("連接埠:"), PortEDT);
    fields->addRow(QStringLiteral("資料庫名稱:"), DatabaseEDT);
    fields->addRow(QStringLiteral("連線字串:"), ExtendedPropertiesEDT);
    fields->addRow(QStringLiteral("使用者:"), UserIdEDT);
    fields->addRow(QStringLiteral("密碼:"), PasswordEDT);
    fields->addRow(QString(), SavePasswordCBX);
    fields->addRow(QStringLiteral("初始目錄:"), InitialCatalogEDT);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(TestBTN);
    buttons->addStretch();
    buttons->addWidget(SaveBTN);
    buttons->addWidget(CancelBTN);
    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addWidget(StatusSTS);
    page->addLayout(buttons);
    // The width is fixed at 480, while the height is whatever the layout asks for.
    resize(480, sizeHint().height());

    connect(TestBTN, &QPushButton::clicked, this, &TDataLinkEditorFRM::TestBTNClick);
    connect(SaveBTN, &QPushButton::clicked, this, &TDataLinkEditorFRM::SaveBTNClick);
    connect(CancelBTN, &QPushButton::clicked, this, &QDialog::reject);
    connect(FileBTN, &QPushButton::clicked, this, &TDataLinkEditorFRM::FileBTNClick);
    // SetHeaderPart acts only when the new row is the workbook entry; switching to it rebuilds
    // Extended Properties from the data source and the header box.
    connect(ProviderCMB, &QComboBox::currentIndexChanged, this, [this] {
        UpdateFieldStates();
        SetHeaderPart();
    });
    connect(HeaderCBX, &QCheckBox::toggled, this, [this] { SetHeaderPart(); });
    connect(DataSourceEDT, &QLineEdit::textEdited, this, [this] { SetHeaderPart(); });
    // textEdited fires only on typing, not on setText, so the setText calls in SetOdbcPart and
    // SetHeaderPart do not come back here.
    connect(ExtendedPropertiesEDT, &QLineEdit::textEdited, this, [this] { ShowExtendedParts(); });
    // currentTextChanged also fires when ShowExtendedParts calls setCurrentText; syncing_ makes
    // SetOdbcPart return in that case.
    connect(DsnCMB, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { SetOdbcPart("DSN", text); });
    connect(DriverCMB, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { SetOdbcPart("DRIVER", text); });
    connect(ServerEDT, &QLineEdit::textEdited, this,
            [this](const QString& text) { SetOdbcPart("SERVER", text); });
    connect(PortEDT, &QLineEdit::textEdited, this,
            [this](const QString& text) { SetOdbcPart("PORT", text); });
    connect(DatabaseEDT, &QLineEdit::textEdited, this,
            [this](const QString& text) { SetOdbcPart("DATABASE", text); });
}

// Compares row numbers, not provider names, so it depends on the order of kKnownProviders.
bool TDataLinkEditorFRM::IsWorkbook() const {
    return ProviderCMB->currentIndex() == kWorkbookEntry;
}

bool TDataLinkEditorFRM::IsOdbc() const { return ProviderCMB->currentIndex() == kOdbcEntry; }

// The file button is enabled for SQLite and workbooks, the header box only for workbooks, and the
// five ODBC fields only for ODBC. The other fields are never disabled.
void TDataLinkEditorFRM::UpdateFieldStates() {
    FileBTN->setEnabled(!IsOdbc());
    HeaderCBX->setEnabled(IsWorkbook());
    for (QWidget* field :
         std::initializer_list<QWidget*>{DsnCMB, DriverCMB, ServerEDT, PortEDT, DatabaseEDT}) {
        field->setEnabled(IsOdbc());
    }
}

// Each ODBC field takes whatever ConnectionStringValue finds for its key in the text. Fields for
// other providers are left alone.
void TDataLinkEditorFRM::ShowExtendedParts() {
    if (syncing_) return;
    syncing_ = true;
    const std::string text = ExtendedPropertiesEDT->text().toStdString();
    const auto part = [&text](const char* key) {
        return QString::fromStdString(ConnectionStringValue(text, key));
    };
    if (IsOdbc()) {
        DsnCMB->setCurrentText(part("DSN"));
        DriverCMB->setCurrentText(part("DRIVER"));
        ServerEDT->setText(part("SERVER"));
        PortEDT->setText(part("PORT"));
        DatabaseEDT->setText(part("DATABASE"));
    }
    // setChecked emits toggled and so calls SetHeaderPart, which returns at once because syncing_
    // is still true.
    if (IsWorkbook()) HeaderCBX->setChecked(FirstRowHoldsNames(text));
    syncing_ = false;
}

// The value is trimmed before WithConnectionStringValue writes it under key into the current text.
void TDataLinkEditorFRM::SetOdbcPart(const char* key, const QString& value) {
    if (syncing_ || !IsOdbc()) return;
    syncing_ = true;
    ExtendedPropertiesEDT->setText(QString::fromStdString(WithConnectionStringValue(
        ExtendedPropertiesEDT->text().toStdString(), key, value.trimmed().toStdString())));
    syncing_ = false;
}

// Works from the whole current text, so WorkbookExtendedProperties receives any parts the user
// typed along with the data source and the header flag.
void TDataLinkEditorFRM::SetHeaderPart() {
    if (syncing_ || !IsWorkbook()) return;
    syncing_ = true;
    ExtendedPropertiesEDT->setText(QString::fromStdString(
        WorkbookExtendedProperties(DataSourceEDT->text().toStdString(), HeaderCBX->isChecked(),
                                   ExtendedPropertiesEDT->text().toStdString())));
    syncing_ = false;
}

// With path_ "/data/main.udl", choosing "/data/sub/x.db" stores "sub/x.db", while "/other/x.db"
// gives "../other/x.db" and so is stored absolute. setText emits no textEdited, hence the explicit
// SetHeaderPart.
void TDataLinkEditorFRM::FileBTNClick() {
    const QString chosen = filePicker_(*this);
    if (chosen.isEmpty()) return;
    // A file beside main.udl is written by name, so the folder can move.
    const QString folder = QFileInfo(path_).absolutePath();
    const QString relative = QDir(folder).relativeFilePath(chosen);
    DataSourceEDT->setText(relative.startsWith(QStringLiteral("..")) ? chosen : relative);
    SetHeaderPart();
}

void TDataLinkEditorFRM::LoadFile() {
    // A missing file leaves the default fields in place, with SQLite as the provider.
    if (!QFileInfo::exists(path_)) {
        StatusSTS->setText(QStringLiteral("新的資料連結檔"));
        return;
    }
    try {
        ShowLink(ReadDataLinkFile(path_.toStdString()));
    } catch (const std::exception& error) {
        // A file that cannot be read still opens the dialog, with default fields and the error in
        // the status line.
        StatusSTS->setText(ErrorText(error));
    }
}

// For example "MSDASQL" matches row 1, whose data becomes "MSDASQL". Without a match, row 0 is
// returned, and its name, "SQLite", is what a later save writes.
int TDataLinkEditorFRM::ProviderIndex(const std::string& provider) {
    const QString name = QString::fromStdString(provider);
    for (int i = 0; i < ProviderCMB->count(); ++i) {
        if (SameProvider(ProviderCMB->itemData(i).toString(), name)) {
            // Saved back exactly as the file names it.
            ProviderCMB->setItemData(i, name);
            return i;
        }
    }
    // Only what loads is offered; the file's provider is named so the user
    // knows why another one is shown.
    StatusSTS->setText(QStringLiteral("不支援的提供者: ") + name);
    return 0;
}

void TDataLinkEditorFRM::ShowLink(const DataLink& link) {
    // The provider is set first. That way IsOdbc and IsWorkbook are right for the
    // ShowExtendedParts call at the end, and the ExtendedPropertiesEDT setText below replaces
    // whatever SetHeaderPart wrote while the row changed.
    if (!link.Provider.empty()) ProviderCMB->setCurrentIndex(ProviderIndex(link.Provider));
    DataSourceEDT->setText(QString::fromStdString(link.DataSource));
    ExtendedPropertiesEDT->setText(QString::fromStdString(link.ExtendedProperties));
    UserIdEDT->setText(QString::fromStdString(link.UserId));
    PasswordEDT->setText(QString::fromStdString(link.Password));
    InitialCatalogEDT->setText(QString::fromStdString(link.InitialCatalog));
    // A password in either place, the Password field or PWD in Extended Properties, turns saving
    // on.
    SavePasswordCBX->setChecked(!link.Password.empty() ||
                                !ConnectionStringValue(link.ExtendedProperties, "PWD").empty());
    // Keys with no field are held here so that ShownLink writes them back unchanged.
    otherProperties_ = link.OtherProperties;
    // setText emits no textEdited, so this call is what fills the ODBC fields and the header box
    // from the loaded text.
    ShowExtendedParts();
}

DataLink TDataLinkEditorFRM::FieldsToDataLink() const {
    DataLink link = ShownLink();
    if (!SavePasswordCBX->isChecked()) {
        link.Password.clear();
        // rfind at position 0 is a prefix test, which matches both "MSDASQL" and "MSDASQL.1".
        if (link.Provider.rfind("MSDASQL", 0) == 0) {
            link.ExtendedProperties = WithConnectionStringValue(link.ExtendedProperties, "PWD", "");
        }
    }
    return link;
}

DataLink TDataLinkEditorFRM::ShownLink() const {
    DataLink link;
    link.Provider = ProviderCMB->currentData().toString().toStdString();
    link.DataSource = DataSourceEDT->text().toStdString();
    link.ExtendedProperties = ExtendedPropertiesEDT->text().toStdString();
    link.UserId = UserIdEDT->text().toStdString();
    link.Password = PasswordEDT->text().toStdString();
    link.InitialCatalog = InitialCatalogEDT->text().toStdString();
    link.OtherProperties = otherProperties_;
    // For workbooks, Extended Properties is always rebuilt from the data source and the header
    // box, even if the user never touched them.
    if (IsWorkbook()) {
        link.ExtendedProperties = WorkbookExtendedProperties(
            link.DataSource, HeaderCBX->isChecked(), link.ExtendedProperties);
    }
    return link;
}

// ShownLink keeps the password, so the test can still connect when saving the password is off.
void TDataLinkEditorFRM::TestBTNClick() {
    const ConnectionTestResult result =
        TestDataLink(ShownLink(), QFileInfo(path_).absolutePath().toStdString());
    StatusSTS->setText(result.text);
}

// A failed write keeps the dialog open with the error showing; only a successful write reaches
// accept.
void TDataLinkEditorFRM::SaveBTNClick() {
    try {
        WriteDataLinkFile(path_.toStdString(), FieldsToDataLink());
    } catch (const std::exception& error) {
        StatusSTS->setText(ErrorText(error));
        return;
    }
    accept();
}
