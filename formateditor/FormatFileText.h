#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace engine {
class FormatError;
}

// A format file as the editor holds it: the text, and how it goes back to bytes.
struct FormatFileText {
    QString text;
    bool crlf = false;  // the file ended its lines with CR LF
};

// Decodes the bytes by the file's own "encoding=" line. A file that does not
// decode says why in error and gives no value.
std::optional<FormatFileText> DecodeFormatFile(const QByteArray& bytes, QString& error);

// The bytes of the text in the encoding its "encoding=" line names, line ends
// as crlf says. No value, with the reason in error, when a character has no
// code page 950 form or the encoding line is wrong.
std::optional<QByteArray> EncodeFormatText(const QString& text, bool crlf, QString& error);

// A reader's error as the editor shows it.
QString FormatErrorText(const engine::FormatError& error);
