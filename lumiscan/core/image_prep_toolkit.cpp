// ImagePrep's conversion of the toolkit's images, apart from the rest so that a program reading only image files
// does not load the toolkit's display libraries.
#include "lumiscan/core/image_prep.h"

#include <leptonica/allheaders.h>

#include <QBuffer>
#include <QImage>

Pix* ImagePrep::convertImageToPix(const QImage& image) {
    if (image.isNull()) return nullptr;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "TIFF")) return nullptr;
    return pixReadMem(reinterpret_cast<const l_uint8*>(bytes.constData()), std::size_t(bytes.size()));
}
