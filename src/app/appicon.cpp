#include "appicon.h"

// The pictures are rendered from the installed icon's drawing when the program is built, so the
// window and the desktop show the same icon. They live in this library, whose linker would drop
// them unless something asked for them by name.
static void initIconResources() {
    Q_INIT_RESOURCE(dirquill);
}

namespace dq::app {

QIcon ProgramIcon() {
    initIconResources();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/dirquill.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace dq::app
