// The present serial devices the port list offers after its fixed entries.

#include "serial/port_discovery.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace torvex {
namespace {

namespace fs = std::filesystem;

class PortDiscoveryTest : public ::testing::Test {
protected:
    // Process id and test name keep the folders of parallel runs and of different tests apart.
    fs::path root = fs::temp_directory_path() /
                    ("torvex_ports_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    DeviceFolders folders{root / "dev", root / "dev/serial/by-id", root / "sys/class/tty"};

    void SetUp() override {
        // Clears what an aborted run with the same process id and test name may have left.
        fs::remove_all(root);
        fs::create_directories(folders.dev);
        fs::create_directories(folders.byId);
        fs::create_directories(folders.sysTty);
    }
    void TearDown() override { fs::remove_all(root); }

    // An empty regular file stands for the device node, so no hardware or root rights are needed.
    void device(const std::string& name) { std::ofstream(folders.dev / name) << ""; }
    // Writes the type file as sysfs would hold it; a type of 0 marks a port with no UART behind
    // it.
    void uart(const std::string& name, int type) {
        fs::create_directories(folders.sysTty / name);
        std::ofstream(folders.sysTty / name / "type") << type << "\n";
    }
    [[nodiscard]] std::string dev(const std::string& name) const {
        return (folders.dev / name).string();
    }
};

// The by-id names are symbolic links, which need special rights on Windows,
// where the folders are not there anyway.
#ifndef _WIN32
TEST_F(PortDiscoveryTest, AdaptersByStableNameThenNumberedDevicesThenUartsThatAnswer) {
    for (const char* name : {"ttyUSB0", "ttyUSB2", "ttyUSB10", "ttyACM0", "ttyS0", "ttyS1",
                             "ttyS10", "ttyUSB", "ttyUSBx", "ttyAMA0", "tty0"})
        device(name);
    uart("ttyS0", 4); // a 16550A
    uart("ttyS1", 0); // nothing behind the name
    uart("ttyS10", 4);
    fs::create_symlink("../../ttyUSB2", folders.byId / "usb-FTDI_FT232R_A10K-if00-port0");
    fs::create_symlink("../../ttyUSB7", folders.byId / "usb-gone-if00-port0"); // unplugged

    const std::vector<std::string> found = presentSerialDevices(folders, {dev("ttyUSB0")});
    const std::vector<std::string> expected = {
        (folders.byId / "usb-FTDI_FT232R_A10K-if00-port0").string(), // ttyUSB2 by its stable name
        dev("ttyUSB10"), dev("ttyACM0"), dev("ttyS0"), dev("ttyS10")};
    EXPECT_EQ(found, expected);
}
#endif

TEST_F(PortDiscoveryTest, FoldersThatAreNotThereOfferNothing) {
    const DeviceFolders none{root / "no-dev", root / "no-by-id", root / "no-sys"};
    EXPECT_TRUE(presentSerialDevices(none, {}).empty());
    // A ttyS name without its sysfs entry is no port either.
    device("ttyS3");
    // SetUp made the folders, so it is the absent type entry that rules ttyS3 out here.
    EXPECT_TRUE(presentSerialDevices(folders, {}).empty());
}

} // namespace
} // namespace torvex
