#pragma once
// Writer of the XML document (format 46): the chosen fields of every QSO
// with ADIF tag names. Values are escaped, so every export is well-formed.

#include <string>
#include <string_view>

#include "convert/ConversionEngine.h"
#include "convert/LogSpec.h"

namespace kq::convert {

class XmlLogWriter {
  public:
    static bool writeXmlLog(ConversionEngine& engine, LogSpec& out);
    // Windows-1252 text as ISO-8859-1 element content: markup characters as
    // entities, the characters 0x80-0x9F of Windows-1252 as character
    // references, control characters XML forbids as "?".
    static std::string escape(std::string_view text);
    // XML element name of a log field code ("" for an unknown one).
    static std::string_view elementName(std::string_view code);
};

}  // namespace kq::convert
