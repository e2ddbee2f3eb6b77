#pragma once

#include <QXmlStreamReader>
#include <functional>
#include <string>

class ZipArchive;

// Parses one entry of a zip workbook: visit sees the reader on every start
// element and may read further inside it. Throws WorkbookError naming the file
// when the XML is damaged or the archive's budget runs out.
void ParseZipXml(ZipArchive& archive, const std::string& entry,
                 const std::function<void(QXmlStreamReader&)>& visit);

// An attribute's value as UTF-8, by its qualified name ("r:id", "table:name").
std::string Attribute(const QXmlStreamReader& xml, QStringView qualifiedName);
