#pragma once
// Cabrillo contest logs (format 27): the writer and the reader. The writer
// keeps the columns of the Cabrillo QSO template, so that contest robots,
// programs that read by columns and programs that read blank-separated
// words all find the same fields, and KQ reads its own files back.

#include "convert/ConversionEngine.h"
#include "convert/LogSpec.h"

namespace kq::convert {

class CabrilloLog {
  public:
    static bool writeCabrilloLog(ConversionEngine& engine, LogSpec& out);
    static bool readCabrilloLog(ConversionEngine& engine, LogSpec& spec);
};

}  // namespace kq::convert
