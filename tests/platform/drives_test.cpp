/*
 * Checks the platform helpers that find the mount holding a path, the free space on a path's
 * drive, whether a path is on a CD-ROM, and a folder's volume label. MountOf is fed a fixed table
 * in the Linux mountinfo line format (IDs, device, root, mount point, options, optional fields, a
 * "-", then type, source and super options), so its rows do not depend on the machine. The other
 * helpers run against a temporary folder on the host and are checked only for returning a value or
 * not.
 */
#include "drives.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using dq::platform::MountOf;

namespace {

// One line is malformed (no "-" separator) and must be ignored; /mnt/nosrc has an empty source,
// which the kernel writes as two blanks in a row.
const QByteArray kMountinfo = QByteArrayLiteral(
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 8:17 / /mnt/a rw,relatime shared:2 - ext4 /dev/sdb1 rw\n"
    "31 30 0:40 / /mnt/a/deep rw - tmpfs tmpfs rw\n"
    "32 22 11:0 / /mnt/my\\040disk ro,relatime shared:3 master:1 - udf /dev/sr0 ro\n"
    "33 22 8:33 / /mnt/over rw - ext4 /dev/sdc1 rw\n"
    "34 33 11:1 / /mnt/over ro shared:4 - iso9660 /dev/sr1 ro\n"
    "35 22 0:41 / /mnt/nosrc rw - tmpfs  rw\n"
    "36 22 8:49 / /mnt/broken rw ext4 /dev/sdd1 rw\n");

} // namespace

class DrivesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mountOf_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mountPoint");
        QTest::addColumn<QString>("fsType");
        QTest::addColumn<QString>("source");

        const QString root = QStringLiteral("/");
        const QString a = QStringLiteral("/mnt/a");
        const QString ext4 = QStringLiteral("ext4");
        QTest::newRow("root itself") << root << root << ext4 << QStringLiteral("/dev/sda1");
        QTest::newRow("outside every other mount") << QStringLiteral("/home/user/notes.txt") << root
                                                   << ext4 << QStringLiteral("/dev/sda1");
        QTest::newRow("mount point itself") << a << a << ext4 << QStringLiteral("/dev/sdb1");
        QTest::newRow("trailing slash")
            << QStringLiteral("/mnt/a/") << a << ext4 << QStringLiteral("/dev/sdb1");
        QTest::newRow("inside") << QStringLiteral("/mnt/a/x/y") << a << ext4
                                << QStringLiteral("/dev/sdb1");
        // Matching goes by whole path components: /mnt/ab only shares characters with /mnt/a, so
        // it falls back to the root mount.
        QTest::newRow("name only starts like the mount point")
            << QStringLiteral("/mnt/ab") << root << ext4 << QStringLiteral("/dev/sda1");
        // /mnt/a/deep is mounted inside /mnt/a, and the longest matching mount point wins, while
        // /mnt/a/deeper, a sibling name, stays on /mnt/a.
        QTest::newRow("longest prefix wins")
            << QStringLiteral("/mnt/a/deep/file") << QStringLiteral("/mnt/a/deep")
            << QStringLiteral("tmpfs") << QStringLiteral("tmpfs");
        QTest::newRow("sibling of nested mount")
            << QStringLiteral("/mnt/a/deeper") << a << ext4 << QStringLiteral("/dev/sdb1");
        // The table escapes a blank in a mount point as the octal "\040", and it is decoded before
        // matching, so the literal escaped spelling matches only the root.
        QTest::newRow("escaped blank")
            << QStringLiteral("/mnt/my disk/track01") << QStringLiteral("/mnt/my disk")
            << QStringLiteral("udf") << QStringLiteral("/dev/sr0");
        QTest::newRow("escape is not the name")
            << QStringLiteral("/mnt/my\\040disk") << root << ext4 << QStringLiteral("/dev/sda1");
        // Two entries share /mnt/over; the one written later in the table is the one a path
        // resolves to.
        QTest::newRow("overmount: later line wins")
            << QStringLiteral("/mnt/over/f") << QStringLiteral("/mnt/over")
            << QStringLiteral("iso9660") << QStringLiteral("/dev/sr1");
        // The two blanks in a row still parse as fields, giving an empty source.
        QTest::newRow("empty source")
            << QStringLiteral("/mnt/nosrc/f") << QStringLiteral("/mnt/nosrc")
            << QStringLiteral("tmpfs") << QString();
        // The /mnt/broken line lacks the "-" separator and is skipped, so its path resolves to the
        // root.
        QTest::newRow("malformed line ignored")
            << QStringLiteral("/mnt/broken/f") << root << ext4 << QStringLiteral("/dev/sda1");
    }

    void mountOf() {
        QFETCH(QString, path);
        QFETCH(QString, mountPoint);
        QFETCH(QString, fsType);
        QFETCH(QString, source);

        // MountOf parses the text it is given, so these rows hold on any machine.
        const auto mount = MountOf(path, kMountinfo);
        QVERIFY(mount.has_value());
        QCOMPARE(mount->mountPoint, mountPoint);
        QCOMPARE(mount->fsType, fsType);
        QCOMPARE(mount->source, source);
    }

    void mountOfFindsNothing() {
        // No mount is found for an empty table, for a relative path even though the root is
        // mounted, or when no mount point contains the path.
        QVERIFY(!MountOf(QStringLiteral("/srv"), QByteArray()).has_value());
        QVERIFY(!MountOf(QStringLiteral("srv/data"), kMountinfo).has_value());
        const QByteArray onlyMnt =
            QByteArrayLiteral("30 22 8:17 / /mnt/a rw - ext4 /dev/sdb1 rw\n");
        QVERIFY(!MountOf(QStringLiteral("/srv"), onlyMnt).has_value());
    }

    void driveFreeSpace() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        // A results file and the folders above it need not exist yet.
        const auto notYet =
            dq::platform::DriveFreeSpace(dir.filePath(QStringLiteral("new/sub/list.txt")));
        QVERIFY(notYet.has_value());
        QVERIFY(*notYet >= 0);

        QFile existing(dir.filePath(QStringLiteral("list.txt")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QVERIFY(dq::platform::DriveFreeSpace(existing.fileName()).has_value());

        // An empty or relative path yields no figure.
        QVERIFY(!dq::platform::DriveFreeSpace(QString()).has_value());
        QVERIFY(!dq::platform::DriveFreeSpace(QStringLiteral("relative")).has_value());
    }

    void notOnCdrom() {
        QVERIFY(!dq::platform::IsCdromPath(QStringLiteral("/tmp/x")));
        QVERIFY(!dq::platform::IsCdromPath(QStringLiteral("relative/x")));
        QVERIFY(!dq::platform::IsCdromPath(QString()));
    }

    void ordinaryFolderHasNoLabel() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(!dq::platform::VolumeLabel(dir.path()).has_value());
        QVERIFY(!dq::platform::VolumeLabel(QStringLiteral("relative")).has_value());
    }
};

QTEST_GUILESS_MAIN(DrivesTest)
#include "drives_test.moc"
