/*
 * Reads zip workbook entries as XML. ParseZipXml runs a reader over one entry and passes each
 * start element to the caller's visitor. Attribute reads a value from the element the reader is
 * on.
 */
#include "orders/WorkbookXml.h"

#include "orders/WorkbookLink.h"
#include "orders/ZipArchive.h"

void ParseZipXml(ZipArchive& archive, const std::string& entry,
                 const std::function<void(QXmlStreamReader&)>& visit) {
    const std::unique_ptr<QIODevice> device = archive.Open(entry);
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) visit(xml);
    }
    // The device is checked before the XML error. A spent budget or damaged data then gets its own
    // message, not the parse error it causes.
    archive.CheckRead(*device);
    if (xml.hasError()) {
        throw WorkbookError("活頁簿已損毀: " + archive.Path() + " (" + entry + " 第 " +
                            std::to_string(xml.lineNumber()) +
                            " 行: " + xml.errorString().toStdString() + ")");
    }
}

std::string Attribute(const QXmlStreamReader& xml, QStringView qualifiedName) {
    // The first attribute with this qualified name wins. A missing attribute gives an empty
    // string, which callers cannot tell apart from an empty value.
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        if (attribute.qualifiedName() == qualifiedName)
            return attribute.value().toString().toStdString();
    }
    return {};
}
