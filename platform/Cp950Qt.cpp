#include "platform/Cp950Qt.h"

#include "platform/Cp950.h"

QString FromCp950(std::string_view bytes) { return QString::fromStdString(cp950::ToUtf8(bytes)); }

QString ShownCp950(std::string_view bytes) {
    return QString::fromStdString(cp950::ToUtf8Replacing(bytes).utf8);
}

std::optional<std::string> ToCp950(const QString& text) {
    // Qt writes a lone surrogate as '?', which would pass as a real character.
    if (!QStringView(text).isValidUtf16()) return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    return cp950::TryFromUtf8(std::string_view(utf8.constData(), utf8.size()));
}
