#pragma once

#include <QMargins>
#include <QWidget>

namespace dq::about {

// Places a window, frame included, so that its middle is at `centre`. Before a window was first
// shown its frame is not known yet; its inner part is centred then, which is where the frame
// ends up as well when its borders are alike on every side.
inline void CentreWindow(QWidget& window, const QPoint& centre) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins border(inner.left() - frame.left(), inner.top() - frame.top(),
                          frame.right() - inner.right(), frame.bottom() - inner.bottom());
    QRect place(QPoint(), frame.size());
    place.moveCenter(centre);
    window.setGeometry(place.marginsRemoved(border));
}

} // namespace dq::about
