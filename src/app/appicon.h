#pragma once

#include <QIcon>

namespace dq::app {

// The program's icon: a sheet with a small folder tree on it, drawn at the usual sizes.
QIcon ProgramIcon();

} // namespace dq::app
