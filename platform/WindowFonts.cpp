/*
 * Builds window fonts with a two-family list, so Qt tries the named family first and the Chinese
 * fallback after it. The fixed-pitch variant also hints TypeWriter, so that a missing family
 * resolves to a monospace one.
 */
#include "platform/WindowFonts.h"

#include <QStringList>

#include "platform/ChineseFont.h"

namespace {

QFont MakeFont(const QString& family, const QString& fallback, int pixelSize, bool bold) {
    QFont font(family);
    font.setFamilies({family, fallback});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont WindowsFont(const QString& family, int pixelSize, bool bold) {
    return MakeFont(family, QString::fromLatin1(kChineseFallbackFont), pixelSize, bold);
}

QFont WindowsFixedFont(const QString& family, int pixelSize) {
    QFont font = MakeFont(family, QStringLiteral("Noto Sans Mono CJK TC"), pixelSize, false);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}
