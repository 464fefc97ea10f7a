#pragma once

#include <QString>

#include <optional>

namespace dq::platform {

// True when the path lies on an optical disc: the mount holding it (longest mount-point prefix in
// /proc/self/mountinfo) has file-system type iso9660 or udf, or its source device is /dev/sr*.
// A relative or empty path is on no such drive.
bool IsCdromPath(const QString& path);

// Free bytes available to the user on the file system holding the path: statvfs on the path's
// nearest existing ancestor folder, f_bavail * f_frsize. Nothing when it cannot be read.
std::optional<qint64> DriveFreeSpace(const QString& path);

// The label of the file system mounted exactly at the path (the /dev/disk/by-label link that
// points at its device). Nothing when the path is no mount point or has no labelled device.
std::optional<QString> VolumeLabel(const QString& path);

// The same queries answered from a given mountinfo text, so they can be tested.
struct MountEntry {
    QString mountPoint;
    QString fsType;
    QString source;
};
std::optional<MountEntry> MountOf(const QString& absolutePath, const QByteArray& mountinfo);

} // namespace dq::platform
