#pragma once

#include <QFuture>
#include <QImage>

#include <utility>

namespace forms {

// A picture for an Image control: one in hand, or one still being drawn
// elsewhere (Startup::ahead()), fetched the first time it is needed (to be
// painted or placed, or when asked for), waiting then for a worker still
// drawing it. A picture that cannot be drawn is an empty one. GUI thread only.
class Picture {
public:
    Picture() = default;
    // A picture in hand converts, as it is one.
    Picture(const QImage &image); // NOLINT(google-explicit-constructor)
    explicit Picture(QFuture<QImage> toCome) : m_image(std::move(toCome)) {}

    QImage image() const;

private:
    QFuture<QImage> m_image;
};

} // namespace forms
