#include "forms/Picture.h"

#include <exception>

namespace forms {

Picture::Picture(const QImage &image) : m_image(QtFuture::makeReadyFuture(image)) {}

QImage Picture::image() const {
    if (!m_image.isValid())
        return {};
    try {
        return m_image.result();
    } catch (const std::exception &) {
        // Out of memory while drawing it: the place of the picture is left
        // empty rather than the program ended.
        return {};
    }
}

} // namespace forms
