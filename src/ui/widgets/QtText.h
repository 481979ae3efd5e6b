#pragma once
// The edge between the domain's Windows-1252 bytes and Qt's QString.
// "\r\n" in a domain text is a line break.

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace kq::ui {

QString fromCp1252(std::string_view text);
QStringList fromCp1252(const std::vector<std::string>& texts);
std::string toCp1252(const QString& text);
// A message text for a window: Windows-1252 with "\r\n" line breaks.
QString messageText(std::string_view text);

}  // namespace kq::ui
