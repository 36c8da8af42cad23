// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/sshcontroller.h"
#include "tests/support/registry.h"
#include "tests/support/rows.h"
#include "tests/support/sshserver.h"

#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace luma;

namespace {

const char* const notSetUp = "fail - remote login is not yet set up";
const char* const needsSetup = "fail - customlog needs setup";
const char* const noPassphrase = "fail - Tallyweb does not yet support the use of a passphrase";
const char* const unknownHost = "fail - unknown user, host and port combination";
const char* const wrongPassword = "Permission denied, please try entering the password again.";
const char* const noConnection = "Error in connection";

std::string contents(const fs::path& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Listens on a loopback port and either closes every connection at once or never sends anything.
class RudeServer final
{
public:
    enum class Manner { CutsOff, StaysSilent };

    explicit RudeServer(Manner manner) : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_socket, 5) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            qFatal("cannot listen");
        m_port = std::to_string(ntohs(address.sin_port));
        if (manner == Manner::CutsOff)
            m_thread = std::thread([this] {
                int caller = -1;
                while ((caller = ::accept(m_socket, nullptr, nullptr)) >= 0)
                    ::close(caller);
            });
    }
    RudeServer(const RudeServer&) = delete;
    RudeServer& operator=(const RudeServer&) = delete;
    ~RudeServer()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }

    const std::string& port() const { return m_port; }

private:
    int m_socket;
    std::string m_port;
    std::thread m_thread;
};

} // namespace

class tst_sshcontroller final : public QObject
{
    Q_OBJECT

private:
    test::SshServer m_server;

    fs::path knownHosts() const { return m_server.clientFolder() / "known_hosts"; }
    fs::path keysOnServer() const { return m_server.home() / ".ssh/authorized_keys"; }

    QByteArray check() const { return checkAt(m_server.login(), m_server.port()); }
    static QByteArray checkAt(const std::string& login, const std::string& port)
    {
        return QByteArray::fromStdString(SSHController::checkConnectionOK(login, port));
    }
    QByteArray setUp(const std::string& password) const
    {
        return QByteArray::fromStdString(
            SSHController::setUpRemoteLogin(m_server.login(), m_server.port(), password));
    }

    static void run(const std::vector<std::string>& command)
    {
        (void)SSHController::unixShellWithResultAndArguments(command);
    }
    // A copy of one pair for all tests, because making a pair takes seconds.
    void makeKey(const std::string& passphrase, const std::string& comment) const
    {
        static const QTemporaryDir folder;
        static const fs::path pair = fs::path(folder.path().toStdString()) / "id_rsa";
        if (!fs::exists(pair))
            run({"/usr/bin/ssh-keygen", "-q", "-t", "rsa", "-b", "2048", "-N", "", "-f", pair});
        fs::create_directories(m_server.clientFolder());
        fs::permissions(m_server.clientFolder(), fs::perms(0700));
        const fs::path copy = m_server.clientFolder() / "id_rsa";
        fs::copy_file(pair, copy, fs::copy_options::overwrite_existing);
        run({"/usr/bin/ssh-keygen", "-q", "-c", "-C", comment, "-f", copy});
        if (!passphrase.empty())
            run({"/usr/bin/ssh-keygen", "-q", "-p", "-N", passphrase, "-f", copy});
    }
    void putOnServer(const std::string& keys) const
    {
        fs::create_directories(keysOnServer().parent_path());
        std::ofstream(keysOnServer()) << keys;
        m_server.giveToUser(keysOnServer().parent_path());
    }
    // Stores another server's key under our server's name.
    void knowHost(const fs::path& key) const
    {
        fs::create_directories(m_server.clientFolder());
        std::ofstream(knownHosts()) << "[" << m_server.server() << "]:" << m_server.port() << " "
                                    << contents(key);
    }

private slots:
    void initTestCase()
    {
        if (!m_server.start())
            QSKIP(qPrintable(m_server.skipReason()));
    }

    void init()
    {
        m_server.reset();
        m_server.setLogFormat(true);
    }

    void cleanup() { QTRY_COMPARE(m_server.processesAtPort(), 0); }

    void wholeStory()
    {
        putOnServer("ssh-rsa AAAAB3 anna@home\n\nssh-ed25519 AAAAC3 bert");
        QCOMPARE(check(), notSetUp);
        QVERIFY(!fs::exists(knownHosts()) || contents(knownHosts()).empty());
        QCOMPARE(setUp("wrong"), wrongPassword);
        QCOMPARE(contents(keysOnServer()),
                 std::string("ssh-rsa AAAAB3 anna@home\n\nssh-ed25519 AAAAC3 bert"));
        QCOMPARE(check(), notSetUp);
        QCOMPARE(setUp(m_server.password()), "");
        const std::string key = contents(m_server.clientFolder() / "id_rsa.pub");
        const std::string all = "ssh-rsa AAAAB3 anna@home\nssh-ed25519 AAAAC3 bert\n" + key;
        QCOMPARE(contents(keysOnServer()), all);
        QCOMPARE(check(), "");
        QCOMPARE(setUp(m_server.password()), "");
        QCOMPARE(contents(keysOnServer()), all);
        QCOMPARE(
            std::distance(fs::directory_iterator(keysOnServer().parent_path()), fs::directory_iterator()), 1);
        m_server.setLogFormat(false);
        QCOMPARE(check(), needsSetup);
        fs::remove_all("/usr/local/palisan");
        QCOMPARE(check(), needsSetup);
    }

    void accountForFilesAlone_hasNoShell()
    {
        makeKey("", "anna@home");
        const std::string key = contents(m_server.clientFolder() / "id_rsa.pub");
        putOnServer(key);
        QCOMPARE(setUp(m_server.password()), "");
        QCOMPARE(check(), "");
        putOnServer("command=\"internal-sftp\" " + key);
        QCOMPARE(check(), "fail - the account has no shell");
        putOnServer("command=\"/usr/sbin/nologin\" " + key);
        QCOMPARE(check(), "fail - the account has no shell");
    }

    // A new key replaces the one with its tag and no other.
    void setUp_replacesTheKeyOfTheSameTag_data()
    {
        const test::Rows<QByteArray, QByteArray, QByteArray> row("comment", "before", "kept");
        row("same name", "me@pc.local", "ssh-rsa OLD me@pc.local\nssh-rsa B you\n", "ssh-rsa B you\n");
        const char* const others = "ssh-rsa A some@pc\nssh-rsa B me@pc2\nfrom=\"x\" ssh-rsa C me@pc\n";
        row("similar names", "me@pc", others, others);
        row("a dot is a dot", "me@a.b", "ssh-rsa A me@a-b\n", "ssh-rsa A me@a-b\n");
        row("blanks and specials", "my 'key' $(touch x) /a\\|&;*", "ssh-rsa A my key\n",
            "ssh-rsa A my key\n");
        row("no comment", "", "", "");
    }
    void setUp_replacesTheKeyOfTheSameTag()
    {
        QFETCH(QByteArray, comment);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, kept);
        makeKey("", comment.toStdString());
        const std::string key = contents(m_server.clientFolder() / "id_rsa.pub");
        QVERIFY(!key.empty());
        putOnServer(before.toStdString());
        for (int time = 0; time < 2; ++time) {
            QCOMPARE(setUp(m_server.password()), "");
            QCOMPARE(QByteArray::fromStdString(contents(keysOnServer())),
                     kept + QByteArray::fromStdString(key));
        }
        QCOMPARE(contents(m_server.clientFolder() / "id_rsa.pub"), key);
        QCOMPARE(check(), "");
        QVERIFY(!fs::exists(m_server.home() / "x") && !fs::exists(keysOnServer().parent_path() / "x"));
    }

    // An empty one used to remove every key on the server.
    void damagedPublicKey_isRefusedBeforeTheServerIsTouched_data()
    {
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QByteArray>("added");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("blank") << QByteArray() << QByteArray("\n");
        QTest::newRow("cut off in the key")
            << QByteArray("ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC7") << QByteArray();
        QTest::newRow("type alone") << QByteArray("ssh-rsa") << QByteArray();
        QTest::newRow("not base64") << QByteArray("ssh-rsa A*B= me@pc\n") << QByteArray();
        QTest::newRow("another line") << QByteArray("whole") << QByteArray("ssh-rsa AAAA intruder\n");
        QTest::newRow("not a key") << QByteArray("-----BEGIN OPENSSH PRIVATE KEY-----\n") << QByteArray();
    }
    void damagedPublicKey_isRefusedBeforeTheServerIsTouched()
    {
        QFETCH(QByteArray, kept);
        QFETCH(QByteArray, added);
        makeKey("", "me@pc");
        const fs::path file = m_server.clientFolder() / "id_rsa.pub";
        const std::string whole = contents(file);
        std::ofstream(file) << (kept == "whole" ? whole : kept.toStdString()) << added.toStdString();
        const std::string keys = "ssh-rsa AAAAB3 anna@home\nssh-ed25519 AAAAC3 bert\n";
        putOnServer(keys);
        QCOMPARE(setUp(m_server.password()),
                 QByteArray("fail - the public key in ~/.ssh/id_rsa.pub is missing, empty or damaged"));
        QCOMPARE(contents(keysOnServer()), keys);
        QVERIFY(!fs::exists(knownHosts()));
        std::ofstream(file) << whole;
        QCOMPARE(setUp(m_server.password()), "");
        QCOMPARE(contents(keysOnServer()), keys + whole);
    }

    void changedHostKey_isRefused()
    {
        makeKey("", "me@pc");
        QCOMPARE(setUp(m_server.password()), "");
        const std::string keys = contents(keysOnServer());
        knowHost(m_server.clientFolder() / "id_rsa.pub");
        QCOMPARE(check(), noConnection);
        QCOMPARE(setUp(m_server.password()), noConnection);
        QCOMPARE(contents(keysOnServer()), keys);
    }

    void passphrase_isNotSupported()
    {
        makeKey("secret", "me@pc");
        QCOMPARE(setUp(m_server.password()), "");
        QCOMPARE(check(), noPassphrase);
        QCOMPARE(setUp(m_server.password()), noPassphrase);
    }

    void unreachableServer_hasItsText_data()
    {
        const test::Rows<QByteArray, QByteArray, QByteArray> row("login", "port", "text");
        row("wrong port", "me@127.0.0.1", "1", unknownHost);
        row("no such server", "me@luma.invalid", "22", unknownHost);
        row("invalid port", "me@127.0.0.1", "ssh; id", noConnection);
        row("no port", "me@127.0.0.1", "", noConnection);
        row("no login", "", "22", unknownHost);
        row("option as login", "-oProxyCommand=touch /tmp/luma-was-here", "22", noConnection);
        row("option as port", "me@127.0.0.1", "-oProxyCommand=touch /tmp/luma-was-here", noConnection);
    }
    void unreachableServer_hasItsText()
    {
        QFETCH(QByteArray, login);
        QFETCH(QByteArray, port);
        QFETCH(QByteArray, text);
        QCOMPARE(checkAt(login.toStdString(), port.toStdString()), text);
        makeKey("", "me@pc");
        const std::string answer =
            SSHController::setUpRemoteLogin(login.toStdString(), port.toStdString(), "password");
        QCOMPARE(QByteArray::fromStdString(answer), text);
        QVERIFY(!fs::exists("/tmp/luma-was-here"));
    }

    void serverThatCutsOff_isAnError()
    {
        makeKey("", "me@pc");
        const RudeServer server(RudeServer::Manner::CutsOff);
        QCOMPARE(checkAt(m_server.login(), server.port()), noConnection);
        QCOMPARE(QByteArray::fromStdString(
                     SSHController::setUpRemoteLogin(m_server.login(), server.port(), m_server.password())),
                 noConnection);
    }

    void silentServer_timesOut()
    {
        const RudeServer server(RudeServer::Manner::StaysSilent);
        QCOMPARE(checkAt(m_server.login(), server.port()), "fail - timeout");
        const std::string left = SSHController::unixShellWithResultAndArguments(
            {"/bin/sh", "-c", "ps -eo args | grep '^/usr/bin/[s]sh -p " + server.port() + "' || true"});
        QCOMPARE(left, std::string());
    }

    void thisComputer_isAskedWithoutSsh()
    {
        QCOMPARE(checkAt("localhost", "1"), "");
        m_server.setLogFormat(false);
        QCOMPARE(checkAt("localhost", "1"), "fail - customlog needs setup\n");
        fs::remove_all("/usr/local/palisan");
        QCOMPARE(checkAt("localhost", "1"), "fail - customlog needs setup\n");
    }

    // With a replacement on the search path that asks on the terminal, as sudo does, and accepts one password.
    void sudo_isAskedOnce_data()
    {
        const test::Rows<QByteArray, QByteArray> row("password", "text");
        row("right", "right $1 [x]", "");
        row("wrong", "wrong", "invalid sudo password\n");
    }
    void sudo_isAskedOnce()
    {
        QFETCH(QByteArray, password);
        const QTemporaryDir folder;
        const fs::path sudo = fs::path(folder.path().toStdString()) / "sudo";
        std::ofstream(sudo) << "#!/bin/sh\n[ \"$1\" = -k ] && exit\n"
                               "while printf '%s' \"$SUDO_PROMPT\" && read -r word </dev/tty\n"
                               "do [ \"$word\" = 'right $1 [x]' ] && exit; done\n";
        fs::permissions(sudo, fs::perms(0755));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", folder.path().toUtf8() + ":" + path);
        const std::string answer = SSHController::checkSudoWillWorkAt("localhost", password.toStdString());
        qputenv("PATH", path);
        QTEST(QByteArray::fromStdString(answer), "text");
    }
};

LUMA_TEST(tst_sshcontroller)
#include "tst_sshcontroller.moc"
