#pragma once
// Reader of ADIF files (format 45). Recognised tags go to the engine's field
// setters; other tags and text outside tags are skipped.
// Beyond the classic rules it reads ADIF as it is found in the wild: a value
// that runs on over a line break is taken whole by its length (line breaks
// in it become blanks) when the value then ends where a tag, a blank or the
// file ends; tag names in any case; UTF-8 files (lengths counted in bytes or
// in characters, whichever reading ends at a tag, blank or the end of the
// file), with their text turned into Windows-1252. A malformed tag (a
// length that is no number, no ">", an unknown type letter, a length past
// the end of its line) is skipped up to the next "<" and named with its line
// in the error log's notes; the QSO goes on. QSL_VIA gives a manager only
// when it names a call.

#include "convert/ConversionEngine.h"
#include "convert/LogSpec.h"

namespace kq::convert {

class AdifReader {
  public:
    static bool readAdifLog(ConversionEngine& engine, LogSpec& spec);
};

}  // namespace kq::convert
