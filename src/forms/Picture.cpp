#include "forms/Picture.h"

#include <exception>
#include <utility>

namespace forms {

Picture::Picture(const QImage &image) : m_drawing(std::make_shared<Drawing>(Drawing{{}, image})) {}

Picture::Picture(std::function<QImage()> draw)
    : m_drawing(std::make_shared<Drawing>(Drawing{std::move(draw), {}})) {}

QImage Picture::image() const {
    if (!m_drawing)
        return {};
    if (m_drawing->draw) {
        // Drawn once, whether or not it could be: a picture that ran out of
        // memory is left empty, rather than the program ended or the
        // picture drawn again at every paint.
        const std::function<QImage()> draw = std::exchange(m_drawing->draw, {});
        try {
            m_drawing->image = draw();
        } catch (const std::exception &) {
        }
    }
    return m_drawing->image;
}

} // namespace forms
