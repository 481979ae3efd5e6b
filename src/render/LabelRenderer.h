#pragma once
// Draws label layouts with print-queue records onto any QPainter: printer,
// PDF, preview or designer surface. One label, or one sheet of placements.

#include <QImage>
#include <QPainter>
#include <map>
#include <vector>

#include "labels/ExpressionEvaluator.h"
#include "labels/QueueRecord.h"
#include "labels/SheetPlacement.h"
#include "labels/LabelLayout.h"

namespace kq::render {

class LabelRenderer {
  public:
    explicit LabelRenderer(const labels::LabelLayout& layout, labels::ExprClock clock = {});

    // The label band with its top-left corner at topLeftMm (millimetres in
    // the painter's coordinates), scaled by the painter's units per mm.
    void renderLabel(QPainter& painter, const labels::QueueRecord& record, QPointF topLeftMm,
                     double unitsPerMm) const;
    // The labels of one sheet; records[placement.record] is drawn at its place.
    void renderSheet(QPainter& painter, const std::vector<labels::LabelPlacement>& placements,
                     const std::vector<labels::QueueRecord>& records, double unitsPerMm) const;
    // One label on a white image at the given resolution.
    QImage renderToImage(const labels::QueueRecord& record, double dotsPerInch) const;

    // The printed text of a text element for a record.
    std::string elementText(const labels::LayoutElement& e,
                            const labels::QueueRecord& record) const;

  private:
    void drawElement(QPainter& p, const labels::LayoutElement& e,
                     const labels::QueueRecord& record, double bandWidth) const;
    void drawText(QPainter& p, const labels::LayoutElement& e, const std::string& text,
                  double bandWidth) const;
    void drawShape(QPainter& p, const labels::LayoutElement& e) const;
    void drawImage(QPainter& p, const labels::LayoutElement& e) const;
    QFont font(const labels::LayoutElement& e) const;

    const labels::LabelLayout& layout_;
    labels::ExprClock clock_;
    std::map<const labels::LayoutElement*, QImage> pictures_;
};

}  // namespace kq::render
