#pragma once

#include <QString>

namespace dq::about {

// The product's web page as the About box and the help text show it.
inline QString WebPageAddress() {
    return QStringLiteral("https://www.example.org/dirquill/");
}

// What a click on the shown address opens: the site's start page.
inline QString StartPageAddress() {
    return WebPageAddress() + QStringLiteral("index.html");
}

// The maker and the month of this release.
inline QString MakerLine() {
    return QStringLiteral("Tarnwick, December 2026");
}

inline QString ContactAddress() {
    return QStringLiteral("dirquill@example.org");
}

} // namespace dq::about
