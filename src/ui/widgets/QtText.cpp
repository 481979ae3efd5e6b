/*
 * Converts between Windows-1252 byte strings and QString by way of UTF-8, using core::Cp1252 in
 * both directions.
 */
#include "ui/widgets/QtText.h"

#include "core/Cp1252.h"

namespace kq::ui {

QString fromCp1252(std::string_view text) {
    return QString::fromStdString(core::Cp1252::toUtf8(text));
}

QStringList fromCp1252(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto& t : texts) list << fromCp1252(t);
    return list;
}

std::string toCp1252(const QString& text) { return core::Cp1252::fromUtf8(text.toStdString()); }

QString messageText(std::string_view text) {
    QString s = fromCp1252(text);
    // Each "\r\n" becomes a single "\n" for display; a lone "\r" stays as it is.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

}  // namespace kq::ui
