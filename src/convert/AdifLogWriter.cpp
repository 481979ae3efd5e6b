/*
 * Writes every record of the engine to one ADIF file. It writes the header first. For each record
 * it fills an AdifQso from the current record's fields and writes it as one line. The file is
 * committed after the last record.
 */
#include "convert/AdifLogWriter.h"

#include "convert/AdifWriter.h"
#include "convert/OutputFile.h"

namespace kq::convert {

bool AdifLogWriter::writeAdifLog(ConversionEngine& engine, LogSpec& out) {
    OutputFile file(out.fileName);
    file.write(AdifWriter::header());
    const std::size_t n = engine.recordCount();
    for (std::size_t i = 0; i < n; ++i) {
        // getField reads the current record, so this must come before the field reads below.
        engine.makeCurrent(i);
        auto f = [&](const char* code) {
            // Every field, dates included, is read with the same flag and the yyyymmdd format,
            // which is the date form AdifQso holds.
            return engine.getField(ConversionEngine::fieldIndex(code), true, "yyyymmdd");
        };
        AdifQso q;
        q.call = f("CALL");
        q.date = f("DATE");
        q.time = f("TIME");
        q.band = f("BAND");
        q.mode = f("MODE");
        q.submode = f("SUBM");
        q.rstSent = f("RSTS");
        q.rstReceived = f("RSTR");
        q.qslSent = f("QSLS");
        q.qslReceived = f("QSLR");
        q.manager = f("QMGR");
        q.qslSentDate = f("DATS");
        q.qslReceivedDate = f("DATR");
        q.comment = f("COMM");
        q.frequency = f("FREQ");
        q.dxcc = f("DXCC");
        file.line(AdifWriter::exportLine(q));
        engine.countWritten(out, i);
    }
    file.commit();
    return true;
}

}  // namespace kq::convert
