#pragma once

#include <QImage>

#include <functional>
#include <memory>

namespace forms {

// A picture for an Image control: one in hand, or one drawn the first time
// it is needed (to be painted or placed, or when the window holding it is
// prepared), on the GUI thread, once for every copy. A picture that cannot
// be drawn for want of memory is an empty one. GUI thread only.
class Picture {
public:
    Picture() = default;
    // A picture in hand converts, as it is one.
    Picture(const QImage &image); // NOLINT(google-explicit-constructor)
    explicit Picture(std::function<QImage()> draw);

    QImage image() const;

private:
    struct Drawing {
        std::function<QImage()> draw;
        QImage image;
    };
    std::shared_ptr<Drawing> m_drawing;
};

} // namespace forms
