// tavro-drivesim as a separate process: its pty path, symlink, stdin commands, control socket,
// and its ways of stopping.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "sim_fixture.h"

namespace tavro::sim::testing {
namespace {

// An object no dictionary has.
constexpr std::int32_t missing = 0x5FFF00;

// A small object source, with one odd record (a type word the drive does not know).
const char small_source[] =
    "# test dictionary\n"
    "[6041:00]\ntype = Unsigned16\naccess = RH\nname_cn = zt\nname_en = Status word\n"
    "modbus = N000\ndefault = 0x0237\n"
    "[2000:01]\ntype = Real64\naccess = RW\nname_cn = x\nname_en = Odd\nmodbus = N000\n"
    "default = 5\n";

// Runs the simulator executable as a child process, with its files in a temporary directory and
// the program's own port and link to talk to the pty it prints.
class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_qt_app();
        ASSERT_TRUE(dir.isValid());
    }
    // Kills a simulator still running after a failed test, so no process outlives it.
    void TearDown() override {
        if (port) port->close();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // Starts the program on the small source and returns the pty path from its first line.
    QString start(QStringList args) {
        // The source file is written again on every start; "--od" goes after the caller's own
        // arguments.
        const QString od = dir.filePath("objects.od");
        QFile f(od);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(small_source);
        f.close();
        args << "--od" << od;
        return start_plain(args);
    }
    QString start_plain(const QStringList& args) {
        process.start(QStringLiteral(TAVRO_DRIVESIM), args);
        EXPECT_TRUE(process.waitForStarted(5000));
        // Waits up to 50 × 100 ms for the first whole line; if none comes the result is empty, and
        // the caller's path check fails.
        for (int i = 0; i < 50 && !process.canReadLine(); ++i) process.waitForReadyRead(100);
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    void open_port(const QString& name) {
        port->set_port_name(name);
        ASSERT_EQ(port->open(), comm_ok);
    }
    // Unlike SimPort's, this calls Dataread even when ten bytes never came, so a missing answer
    // still gives Dataread's own code for it.
    std::uint8_t read_frame() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (port->in_buffer_count() < 10 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return link.Dataread();
    }
    QString reply_line() {
        for (int i = 0; i < 50 && !process.canReadLine(); ++i) process.waitForReadyRead(100);
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    // A crash or kill gives -1 rather than an exit code, so checks for 0 or 1 need a normal exit.
    int finish() {
        if (process.state() != QProcess::NotRunning) {
            EXPECT_TRUE(process.waitForFinished(5000));
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir dir;
    QProcess process;
    std::unique_ptr<SerialPort> port = program_port();
    DriveLink link{port.get()};
};

TEST_F(Program, ServesThroughItsLinkAndTakesCommandsOnStdin) {
    const QString link_path = dir.filePath("drive");
    const QString pty = start({"--quiet", "--link", link_path});
    ASSERT_TRUE(pty.startsWith("/dev/pts/")) << pty.toStdString();
    EXPECT_EQ(QFileInfo(link_path).symLinkTarget(), pty);
    open_port(link_path);

    // An unknown object is aborted with code 0x06020000, sent low byte first as 00 00 02 06.
    ASSERT_TRUE(link.sendata2(address(missing, 2), 0, 1));
    ASSERT_EQ(read_frame(), rx_ok);
    EXPECT_EQ(link.rx_data, sdo("80 FF 5F 00 00 00 02 06"));
    ASSERT_TRUE(link.sendata2(address(0x604100, 2), 0, 1));
    ASSERT_EQ(read_frame(), rx_ok);
    EXPECT_EQ(link.rx_data, sdo("4B 41 60 00 37 02 00 00"));
    // 0x2000:01 is the record with the unknown type word; it is still served, as a four-byte
    // answer (0x43) carrying its default 5.
    ASSERT_TRUE(link.sendata2(address(0x200001, 4), 0, 1));
    ASSERT_EQ(read_frame(), rx_ok);
    EXPECT_EQ(link.rx_data, sdo("43 00 20 01 05 00 00 00"));

    // Sets the abort code given for 5fff:00; the next read of it answers 0x06040047, low byte
    // first.
    process.write("abort 5fff:00 0x06040047\n");
    EXPECT_TRUE(reply_line().startsWith("ok ")) << "abort";
    ASSERT_TRUE(link.sendata2(address(missing, 2), 0, 1));
    ASSERT_EQ(read_frame(), rx_ok);
    EXPECT_EQ(link.rx_data, sdo("80 FF 5F 00 47 00 04 06"));

    process.write("status\n");
    EXPECT_TRUE(reply_line().startsWith("ok node 127 pty " + pty));
    process.write("quit\n");
    EXPECT_EQ(finish(), 0);
    EXPECT_FALSE(QFileInfo(link_path).isSymLink());  // removed on the way out
}

TEST_F(Program, EndOfStdinStops) {
    // Only closing stdin, with no quit command, must end the program with exit code 0.
    start({"--quiet", "--node", "5"});
    process.closeWriteChannel();
    EXPECT_EQ(finish(), 0);
}

TEST_F(Program, ControlSocketAndSigterm) {
    const QString sock = dir.filePath("control");
    const QString pty = start({"--quiet", "--no-stdin", "--control", sock});
    open_port(pty);
    // The control socket must not be readable by group or others.
    EXPECT_EQ(QFileInfo(sock).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(sock);
    // The zeroed sockaddr_un keeps the copied path terminated, as long as it is shorter than
    // sun_path.
    std::memcpy(addr.sun_path, p.constData(), static_cast<std::size_t>(p.size()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const char cmd[] = "corrupt on\n";
    ASSERT_EQ(::write(fd, cmd, sizeof cmd - 1), static_cast<ssize_t>(sizeof cmd - 1));
    char reply[256] = {};
    EXPECT_GT(::read(fd, reply, sizeof reply - 1), 0);
    // rfind from position 0 checks that the reply begins with "ok ".
    EXPECT_EQ(std::string(reply).rfind("ok ", 0), 0u) << reply;
    ::close(fd);

    ASSERT_TRUE(link.sendata2(address(missing, 2), 0, 1));
    // With corrupt on, the answer arrives but fails the frame layer's checksum check.
    EXPECT_EQ(read_frame(), rx_bad_checksum);

    process.terminate();  // SIGTERM
    EXPECT_EQ(finish(), 0);
    // SIGTERM must end the program normally with code 0 and remove its socket.
    EXPECT_FALSE(QFileInfo::exists(sock));
}

// The project's own object source: the program's default. Every numeric readable object answers
// its default value, read by the program's frame layer.
TEST_F(Program, ServesTheProjectsObjectSource) {
    std::vector<OdSourceObject> source;
    std::string error;
    // The expected values are seeded the same way from the same file the program reads by default.
    ASSERT_TRUE(read_od_source(TAVRO_SIM_DEFAULT_OD, source, error)) << error;
    const QString pty = start_plain({"--quiet"});
    open_port(pty);
    ObjectStore expected;
    expected.seed(source);
    int checked = 0;
    // Text objects and unreadable ones are skipped: only numeric reads go through this path.
    for (const auto& [key, o] : expected.objects()) {
        if (!o.readable || o.is_text()) continue;
        // Straight to the frame layer: sendata2's 5 ms pause would make this slow for nothing.
        ASSERT_TRUE(link.Datawrite(make_sdo(sdo_read, address(key, 4), 0)));
        ASSERT_EQ(read_frame(), rx_ok);
        // Signed objects take 10 + size and unsigned ones their size, so a two-byte signed object
        // gives 12 and a four-byte unsigned one 4.
        const std::uint8_t type = static_cast<std::uint8_t>(o.is_signed ? 10 + o.size : o.size);
        EXPECT_EQ(link.get_rx_od(), key);
        EXPECT_EQ(link.get_rx_data(type), static_cast<double>(*expected.value(key)));
        ++checked;
    }
    // Makes sure the loop checked something, so a source with no numeric readable object cannot
    // pass.
    EXPECT_GT(checked, 0);
    process.closeWriteChannel();
    EXPECT_EQ(finish(), 0);
}

TEST_F(Program, RefusesToReplaceAFileWithItsLink) {
    const QString path = dir.filePath("not-a-link");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    start({"--quiet", "--link", path});
    // Exit code 1, and the file is left with its own bytes.
    EXPECT_EQ(finish(), 1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
}

}  // namespace
}  // namespace tavro::sim::testing
