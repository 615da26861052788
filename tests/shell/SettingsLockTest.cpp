#include "shell/SettingsLock.h"

#include <gtest/gtest.h>

using namespace wm;

namespace {

// A listing as the kernel writes it: a held flock, a waiter for it, a POSIX lock, and a lock on another
// file system's file with the same inode number.
const QByteArray kLocks = "1: FLOCK  ADVISORY  WRITE 4242 08:01:131090 0 EOF\n"
                          "1: -> FLOCK  ADVISORY  WRITE 4250 08:01:131091 0 EOF\n"
                          "2: POSIX  ADVISORY  WRITE 977 00:1a:812 0 EOF\n"
                          "3: FLOCK  ADVISORY  WRITE 4300 fd:03:555 0 EOF\n"
                          "4: OFDLCK ADVISORY  READ  -1 103:02:77 0 EOF\n";

}  // namespace

// A lock counts only where both the device and the inode are the file's: the same inode number on
// another file system is another file.
TEST(SettingsLock, ReadsProcLocksByDeviceAndInode)
{
    const struct {
        const char* name;
        QByteArray device;
        quint64 inode;
        bool listed;
    } rows[] = {
        {"held", "08:01", 131090, true},
        {"waited for", "08:01", 131091, true},
        {"a POSIX lock", "00:1a", 812, true},
        {"the device in capitals", "00:1A", 812, true},
        {"a wide major number", "103:02", 77, true},
        {"the inode on another device", "08:02", 131090, false},
        {"another file system's inode", "08:01", 555, false},
        {"an inode that ends like a listed one", "08:01", 31090, false},
        {"an inode that starts like a listed one", "08:01", 13109, false},
        {"a device that ends like a listed one", "8:01", 131090, false},
        {"nothing listed", "08:01", 999, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SettingsLock::listsLock(kLocks, row.device, row.inode), row.listed);
    }
    EXPECT_FALSE(SettingsLock::listsLock(QByteArray(), "08:01", 131090));
    EXPECT_FALSE(SettingsLock::listsLock("garbage\n\n1: FLOCK\n08:01:131090\n", "08:01", 131090));
}

// The device's name comes from this process's own held lock on a file of the same file system.
TEST(SettingsLock, LearnsTheDevicesNameFromItsOwnLock)
{
    EXPECT_EQ(SettingsLock::deviceOfOwnLock(kLocks, 4242, 131090), "08:01");
    EXPECT_EQ(SettingsLock::deviceOfOwnLock(kLocks, 4300, 555), "fd:03");
    EXPECT_EQ(SettingsLock::deviceOfOwnLock(kLocks, 4242, 555), QByteArray());     // another's lock
    EXPECT_EQ(SettingsLock::deviceOfOwnLock(kLocks, 4250, 131091), QByteArray());  // only waiting for it
    EXPECT_EQ(SettingsLock::deviceOfOwnLock(QByteArray(), 4242, 131090), QByteArray());
}

TEST(SettingsLock, SeesEveryProcessOnlyInTheMachinesFirstNamespace)
{
    const QByteArray first = "pid:[4026531836]";
    const struct {
        const char* name;
        QByteArray status;
        QByteArray pidNamespace;
        bool sees;
    } rows[] = {
        {"the machine's namespace", "Name:\twordmere\nPid:\t4242\nNSpid:\t4242\nNSpgid:\t4242\n", first, true},
        {"a namespace of its own", "Name:\twordmere\nPid:\t4242\nNSpid:\t4242\t1\nNSpgid:\t4242\t1\n",
         "pid:[4026532175]", false},
        {"two levels down", "NSpid:\t4242\t17\t1\n", "pid:[4026532175]", false},
        // A namespace with a /proc of its own shows only its own number.
        {"a namespace with its own /proc", "NSpid:\t2\n", "pid:[4026532175]", false},
        {"a status that disagrees", "NSpid:\t4242\t1\n", first, false},
        {"a kernel that does not say", "Name:\twordmere\nPid:\t4242\n", first, false},
        {"no namespace link", "NSpid:\t4242\n", QByteArray(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SettingsLock::seesEveryProcess(row.status, row.pidNamespace), row.sees);
    }
}
