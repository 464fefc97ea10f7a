#pragma once

#include <QIcon>

namespace dq::app {

// The program's icon: a folder with its tree of entries and a quill, at the usual sizes.
QIcon ProgramIcon();

} // namespace dq::app
