#include "forms/Picture.h"

namespace forms {

const QImage &Picture::image() const {
    if (m_fetch) {
        m_image = m_fetch();
        m_fetch = nullptr;
    }
    return m_image;
}

} // namespace forms
