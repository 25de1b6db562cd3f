#pragma once

#include <QImage>

#include <functional>
#include <utility>

namespace forms {

// A picture for an Image control: one in hand, or one still being drawn
// elsewhere, fetched the first time it is needed (to be painted or placed,
// or when asked for) and kept from then on. GUI thread only.
class Picture {
public:
    Picture() = default;
    // A picture in hand converts, as it is one.
    Picture(QImage image) : m_image(std::move(image)) {} // NOLINT(google-explicit-constructor)
    explicit Picture(std::function<QImage()> fetch) : m_fetch(std::move(fetch)) {}

    const QImage &image() const;

private:
    mutable QImage m_image;
    mutable std::function<QImage()> m_fetch;
};

} // namespace forms
