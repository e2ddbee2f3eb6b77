/*
 * Converts between a format file's bytes and the editor's text. Decoding picks code page 950 or
 * UTF-8 from the encoding the file declares and records whether it used CRLF. It then turns every
 * CRLF into LF for editing. Encoding reverses these steps and reports in error why the text cannot
 * be saved, for example a character that code page 950 lacks.
 */
#include "formateditor/FormatFileText.h"

#include "engine/LabelFormat.h"
#include "platform/Cp950.h"
#include "platform/Cp950Qt.h"

QString FormatErrorText(const engine::FormatError& error) {
    // The reader's own words, as MPRINT.LOG has them: "line N: ..." names the line.
    return QStringLiteral("格式錯誤：") + QString::fromUtf8(error.what());
}

// One CRLF anywhere is enough for crlf, and every CRLF is turned into LF after decoding.
std::optional<FormatFileText> DecodeFormatFile(const QByteArray& bytes, QString& error) {
    FormatFileText file;
    file.crlf = bytes.contains("\r\n");
    try {
        if (engine::FindFormatEncoding(bytes.toStdString()) == engine::FormatEncoding::Cp950) {
            // Throws cp950::ConversionError when the bytes are not valid code page 950; the catch
            // below turns this into a message.
            file.text = FromCp950(bytes.toStdString());
        } else {
            file.text = QString::fromUtf8(bytes);
        }
    } catch (const engine::FormatError& fault) {
        error = FormatErrorText(fault);
        return std::nullopt;
    } catch (const cp950::ConversionError& fault) {
        error = QStringLiteral("檔案不是 Big5 (code page 950)：") + QString::fromUtf8(fault.what());
        return std::nullopt;
    }
    file.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return file;
}

std::optional<QByteArray> EncodeFormatText(const QString& text, bool crlf, QString& error) {
    QString lines = text;
    // Because decoding turned every CRLF into LF, a file that mixed line endings is written back
    // entirely in CRLF.
    if (crlf) lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray utf8 = lines.toUtf8();
    try {
        // The declared encoding is looked up in the UTF-8 form of the text; a text that declares
        // utf-8 is returned as it stands.
        if (engine::FindFormatEncoding(utf8.toStdString()) == engine::FormatEncoding::Utf8)
            return utf8;
    } catch (const engine::FormatError& fault) {
        error = FormatErrorText(fault);
        return std::nullopt;
    }
    // Every other case is stored as code page 950; nullopt means some character has no code page
    // 950 form.
    const std::optional<std::string> bytes = ToCp950(lines);
    if (!bytes) {
        error = QStringLiteral("有字元無法以 Big5 (code page 950) 儲存；請改用 encoding=utf-8");
        return std::nullopt;
    }
    return QByteArray::fromStdString(*bytes);
}
