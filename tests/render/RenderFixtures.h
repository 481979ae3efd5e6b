#pragma once
// Records, layouts and image comparison shared by the rendering tests.

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <string>

#include "labels/LayoutTools.h"
#include "labels/QueueRecord.h"
#include "labels/LabelLayout.h"

namespace kq::render::test {

// One application object for every test of the executable (fonts need it).
inline QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "render_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication a(argc, argv);
    return a;
}

inline labels::QueueRecord sampleRecord() {
    return labels::queueRecordFromMap({
        {"HISCALL", "DL1ABC"},    {"MANAGER", "via: DJ9XY"}, {"MYCALL", "OE3XYZ"},
        {"NUMQSOS", "3"},         {"A_DATE", "2024-03-15"},  {"A_TIME", "1412"},
        {"A_BAND", "20m"},        {"A_MODE", "SSB"},         {"A_RSTS", "59"},
        {"A_PSEQ", "PSE"},        {"B_DATE", "2024-03-16"},  {"B_TIME", "0802"},
        {"B_BAND", "40m"},        {"B_MODE", "CW"},          {"B_RSTS", "599"},
        {"C_DATE", "2024-04-02"}, {"C_TIME", "2159"},        {"C_BAND", "10m"},
        {"C_MODE", "FT8"},        {"C_RSTS", "-12"},         {"FOOTER1", "Op. Hans, Vienna"},
    });
}

// The standard template on a 140 x 74 mm label.
inline labels::LabelLayout templateLayout() {
    labels::LabelLayout r;
    r.Page.LeftMargin = r.Page.RightMargin = r.Page.TopMargin = r.Page.BottomMargin = 0;
    r.Page.RightMargin = 700;
    r.Page.setRows(4);
    r.Zoom = 100;
    labels::LayoutTools::newEmptyLayout(r);
    r.Page.QSOLines = 3;
    r.Page.FooterLines = 1;
    labels::LayoutTools::buildLayoutTemplate(r);
    return r;
}

// Fraction of pixels whose colour differs by more than `threshold` in a channel.
inline double differingFraction(const QImage& a, const QImage& b, int threshold = 64) {
    if (a.size() != b.size()) return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > threshold ||
                std::abs(qGreen(p) - qGreen(q)) > threshold ||
                std::abs(qBlue(p) - qBlue(q)) > threshold)
                ++differing;
        }
    return static_cast<double>(differing) / (x.width() * x.height());
}

// Set KQ_UPDATE_REFERENCE=1 to rewrite reference files after reviewing them.
inline bool updatingReferences() { return std::getenv("KQ_UPDATE_REFERENCE") != nullptr; }

}  // namespace kq::render::test
