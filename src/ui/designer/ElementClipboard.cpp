/*
 * Moves chosen elements of a label band through the system clipboard as bytes in the layout file's
 * band component stream. toBytes builds a copy of the band that holds only the picked elements and
 * writes it with ComponentStreamWriter; fromBytes reads such a stream back, maps it to a band at
 * the given zoom and keeps only its elements. copy and paste wrap these bytes in a QMimeData entry
 * under kMimeType.
 */
#include "ui/designer/ElementClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "labels/BandStreamMapper.h"
#include "labels/ByteReader.h"
#include "labels/ByteWriter.h"
#include "labels/ComponentStreamReader.h"
#include "labels/ComponentStreamWriter.h"
#include "labels/LabelsError.h"

namespace kq::ui {

const QString ElementClipboard::kMimeType = QStringLiteral("application/x-kq-label-elements");

std::string ElementClipboard::toBytes(const labels::LabelBand& band,
                                      const std::vector<int>& indexes) {
    // The whole band is copied so that the stream keeps the band's other fields as a layout file
    // would; only its element list is replaced.
    labels::LabelBand copy = band;
    copy.elements.clear();
    // Elements follow the order of indexes, a repeated index is copied twice, and an index out of
    // range makes at() throw std::out_of_range.
    for (int i : indexes) copy.elements.push_back(band.elements.at(i));
    labels::ByteWriter w;
    labels::ComponentStreamWriter cw(w);
    cw.writeStream(labels::BandStreamMapper::toComponent(copy));
    return w.data();
}

std::vector<labels::LayoutElement> ElementClipboard::fromBytes(const std::string& bytes,
                                                                  double zoomPercent) {
    labels::ByteReader in(bytes);
    labels::ComponentStreamReader cr(in);
    // Every band field except the elements is dropped.
    return labels::BandStreamMapper::fromComponent(cr.readStream(), zoomPercent).elements;
}

void ElementClipboard::copy(const labels::LabelBand& band, const std::vector<int>& indexes) {
    const std::string bytes = toBytes(band, indexes);
    // QClipboard takes ownership of the mime data.
    auto* data = new QMimeData;
    data->setData(kMimeType, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QApplication::clipboard()->setMimeData(data);
}

std::vector<labels::LayoutElement> ElementClipboard::paste(double zoomPercent) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // An empty clipboard or one in another format yields an empty list.
    if (!data || !data->hasFormat(kMimeType)) return {};
    const QByteArray bytes = data->data(kMimeType);
    return fromBytes(std::string(bytes.constData(), static_cast<size_t>(bytes.size())),
                     zoomPercent);
}

}  // namespace kq::ui
