#include "udleditor/DataLinkEditorForm.h"

#include <QComboBox>
#include <QDir>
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
#include "platform/Redaction.h"

namespace {

struct KnownProvider {
    const char* caption;  // UTF-8
    const char* name;     // as written into the file
};

constexpr KnownProvider kKnownProviders[] = {
    {"SQLite 資料庫檔", "SQLite"},
    {"ODBC 資料來源 (MSDASQL)", "MSDASQL.1"},
    {"試算表 (Excel, ODS, CSV)", "Microsoft.ACE.OLEDB.12.0"},
};

// "MSDASQL" and "MSDASQL.1" name the same provider; so do the versions of
// the spreadsheet provider.
bool SameProvider(const QString& a, const QString& b) {
    const auto family = [](const QString& name) {
        const QString lower = name.toLower();
        if (lower.startsWith(QStringLiteral("microsoft.ace.oledb")) ||
            lower.startsWith(QStringLiteral("microsoft.jet.oledb"))) {
            return QStringLiteral("spreadsheet");
        }
        return lower.section(QLatin1Char('.'), 0, 0);
    };
    return family(a) == family(b);
}

QFont EditorFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK TC")});
    font.setPixelSize(13);
    return font;
}

QLineEdit* NamedEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

QString ErrorText(const std::exception& error) {
    return QString::fromStdString(RedactSecrets(error.what()));
}

ConnectionTestResult TestDataLink(const DataLink& link, const std::string& linkFolder) {
    ConnectionTestResult result;
    try {
        QTemporaryDir scratch;
        if (!scratch.isValid()) throw std::runtime_error("無法建立暫存資料夾");
        DataLink copy = link;
        // The copy lives elsewhere; a database path relative to the edited file
        // must still name the same file.
        const QString source = QString::fromStdString(copy.DataSource);
        if (!source.isEmpty() && QDir::isRelativePath(source)) {
            const QString besideLink = QDir(QString::fromStdString(linkFolder)).filePath(source);
            if (QFileInfo::exists(besideLink)) copy.DataSource = besideLink.toStdString();
        }
        const std::string scratchDir = scratch.path().toStdString() + "/";
        WriteDataLinkFile(scratchDir + "main.udl", copy);
        DataConnection connection;
        result.connected = connection.OpenDataLink(scratchDir);
        result.text =
            result.connected
                ? QStringLiteral("連線成功: %1 個資料表").arg(connection.TableNames().size())
                : QStringLiteral("連線失敗");
    } catch (const std::exception& error) {
        result.connected = false;
        // The connection has already searched the driver's text for the
        // link's secrets; searching the whole text again would mask paths.
        result.text = QStringLiteral("連線失敗: ") + ErrorText(error);
    }
    return result;
}

TDataLinkEditorFRM::TDataLinkEditorFRM(const QString& path, QWidget* parent)
    : QDialog(parent), path_(path) {
    BuildControls();
    LoadFile();
}

void TDataLinkEditorFRM::BuildControls() {
    setObjectName(QStringLiteral("DataLinkEditorFRM"));
    setFont(EditorFont());
    setWindowTitle(QStringLiteral("資料連結設定 - ") + QFileInfo(path_).fileName());

    ProviderCMB = new QComboBox(this);
    ProviderCMB->setObjectName(QStringLiteral("ProviderCMB"));
    for (const KnownProvider& provider : kKnownProviders) {
        ProviderCMB->addItem(QString::fromUtf8(provider.caption),
                             QString::fromLatin1(provider.name));
    }
    DataSourceEDT = NamedEdit(this, "DataSourceEDT");
    ExtendedPropertiesEDT = NamedEdit(this, "ExtendedPropertiesEDT");
    UserIdEDT = NamedEdit(this, "UserIdEDT");
    PasswordEDT = NamedEdit(this, "PasswordEDT");
    PasswordEDT->setEchoMode(QLineEdit::Password);
    InitialCatalogEDT = NamedEdit(this, "InitialCatalogEDT");
    StatusSTS = new QLabel(this);
    StatusSTS->setObjectName(QStringLiteral("StatusSTS"));
    StatusSTS->setWordWrap(true);
    TestBTN = NamedButton(this, "TestBTN", QStringLiteral("測試連線"));
    SaveBTN = NamedButton(this, "SaveBTN", QStringLiteral("儲 存"));
    CancelBTN = NamedButton(this, "CancelBTN", QStringLiteral("取 消"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("提供者:"), ProviderCMB);
    fields->addRow(QStringLiteral("資料來源:"), DataSourceEDT);
    fields->addRow(QStringLiteral("連線字串:"), ExtendedPropertiesEDT);
    fields->addRow(QStringLiteral("使用者:"), UserIdEDT);
    fields->addRow(QStringLiteral("密碼:"), PasswordEDT);
    fields->addRow(QStringLiteral("資料庫:"), InitialCatalogEDT);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(TestBTN);
    buttons->addStretch();
    buttons->addWidget(SaveBTN);
    buttons->addWidget(CancelBTN);
    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addWidget(StatusSTS);
    page->addLayout(buttons);
    resize(480, sizeHint().height());

    connect(TestBTN, &QPushButton::clicked, this, &TDataLinkEditorFRM::TestBTNClick);
    connect(SaveBTN, &QPushButton::clicked, this, &TDataLinkEditorFRM::SaveBTNClick);
    connect(CancelBTN, &QPushButton::clicked, this, &QDialog::reject);
}

void TDataLinkEditorFRM::LoadFile() {
    if (!QFileInfo::exists(path_)) {
        StatusSTS->setText(QStringLiteral("新的資料連結檔"));
        return;
    }
    try {
        ShowLink(ReadDataLinkFile(path_.toStdString()));
    } catch (const std::exception& error) {
        StatusSTS->setText(ErrorText(error));
    }
}

int TDataLinkEditorFRM::ProviderIndex(const std::string& provider) {
    const QString name = QString::fromStdString(provider);
    for (int i = 0; i < ProviderCMB->count(); ++i) {
        if (SameProvider(ProviderCMB->itemData(i).toString(), name)) {
            // Saved back exactly as the file names it.
            ProviderCMB->setItemData(i, name);
            return i;
        }
    }
    ProviderCMB->addItem(name, name);
    return ProviderCMB->count() - 1;
}

void TDataLinkEditorFRM::ShowLink(const DataLink& link) {
    if (!link.Provider.empty()) ProviderCMB->setCurrentIndex(ProviderIndex(link.Provider));
    DataSourceEDT->setText(QString::fromStdString(link.DataSource));
    ExtendedPropertiesEDT->setText(QString::fromStdString(link.ExtendedProperties));
    UserIdEDT->setText(QString::fromStdString(link.UserId));
    PasswordEDT->setText(QString::fromStdString(link.Password));
    InitialCatalogEDT->setText(QString::fromStdString(link.InitialCatalog));
    otherProperties_ = link.OtherProperties;
}

DataLink TDataLinkEditorFRM::FieldsToDataLink() const {
    DataLink link;
    link.Provider = ProviderCMB->currentData().toString().toStdString();
    link.DataSource = DataSourceEDT->text().toStdString();
    link.ExtendedProperties = ExtendedPropertiesEDT->text().toStdString();
    link.UserId = UserIdEDT->text().toStdString();
    link.Password = PasswordEDT->text().toStdString();
    link.InitialCatalog = InitialCatalogEDT->text().toStdString();
    link.OtherProperties = otherProperties_;
    return link;
}

void TDataLinkEditorFRM::TestBTNClick() {
    const ConnectionTestResult result =
        TestDataLink(FieldsToDataLink(), QFileInfo(path_).absolutePath().toStdString());
    StatusSTS->setText(result.text);
}

void TDataLinkEditorFRM::SaveBTNClick() {
    try {
        WriteDataLinkFile(path_.toStdString(), FieldsToDataLink());
    } catch (const std::exception& error) {
        StatusSTS->setText(ErrorText(error));
        return;
    }
    accept();
}
