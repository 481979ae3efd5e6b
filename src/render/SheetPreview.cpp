/*
 * Draws a small picture of a sheet: the labels' extent as a white rectangle with a three-pixel
 * grey shadow, then each label's outline, all scaled from sheet units into the fixed pixel size.
 */
#include "render/SheetPreview.h"

#include <QPainter>
#include <algorithm>

namespace kq::render {

QImage SheetPreview::draw(const labels::SheetGeometry& g) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    // A zero or negative page size becomes 1 so the scale below never divides by zero.
    const double pageWidth = g.pageWidth > 0 ? g.pageWidth : 1;
    const double pageHeight = g.pageHeight > 0 ? g.pageHeight : 1;
    // Fits the page into the picture with 5% to spare; a 210 x 297 page gives min(0.762, 0.606) *
    // 0.95, about 0.576 pixels per unit.
    const double scale = std::min(kWidth / pageWidth, kHeight / pageHeight) * 0.95;
    // Counts above what the fields accept would only fill the picture black.
    const int columns = std::clamp(g.columns, 0, 99);
    const int rows = std::clamp(g.rows, 0, 99);
    // The white area is the labels' extent from the margins, sizes and spaces, not the page size.
    const double across =
        g.leftMargin + columns * g.labelWidth + (columns - 1) * g.columnSpace + g.rightMargin;
    const double down =
        g.topMargin + rows * g.labelHeight + (rows - 1) * g.rowSpace + g.bottomMargin;
    QPainter p(&image);
    p.scale(scale, scale);
    QPen outline(Qt::black, 0);
    p.setPen(outline);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0, 0, across, down));
    QPen shadow(QColor(128, 128, 128), 0);
    p.setPen(shadow);
    // d converts i pixels into sheet units, so the shadow lines lie 1, 2 and 3 pixels off the
    // right and bottom edges whatever the scale; pen width 0 draws one pixel wide.
    for (int i = 1; i <= 3; ++i) {
        const double d = i / scale;
        p.drawLine(QPointF(across + d, d * 2), QPointF(across + d, down + d));
        p.drawLine(QPointF(d * 2, down + d), QPointF(across + d, down + d));
    }
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    // Columns count from 1, rows from 0; both place label c,r at margin plus index times size plus
    // spacing.
    for (int c = 1; c <= columns; ++c)
        for (int r = 0; r < rows; ++r)
            p.drawRect(QRectF(g.leftMargin + (c - 1) * (g.labelWidth + g.columnSpace),
                              g.topMargin + r * (g.labelHeight + g.rowSpace), g.labelWidth,
                              g.labelHeight));
    p.end();
    return image;
}

}  // namespace kq::render
