// The kq7 program as a user starts it, run as a separate process.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include "core/IniFile.h"
#include "support/TempFolder.h"
#include "ui/shell/SingleInstance.h"

using kq::test::TempFolder;
using kq::test::writeFile;

namespace {

// Every test calls this first so that one QCoreApplication exists for the event processing and
// local sockets used below. Qt requires argc and argv to stay valid for as long as the application
// lives, so they are static like the application.
QCoreApplication& coreApp() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs kq7 offscreen with its own runtime folder, so that it never meets a
// program the developer has running.
struct ProgramRun {
    // Stays -1 when the process did not finish within the time limit and was killed. It becomes -2
    // when the process ended abnormally rather than with an exit code.
    int exitCode = -1;
    QString errors;
};

// Starts the built kq7 with the given arguments and waits up to timeoutMs. Stderr is kept so that
// a failed expectation can print what the program said.
ProgramRun runKq7(const QStringList& arguments, const std::filesystem::path& runtime,
                  int timeoutMs) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the GUI program run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Each test gets its own runtime folder. A running kq7 leaves a file there, and a later start
    // finds it there.
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    // Without KQ7_HOME from the caller's environment, only the --home argument chooses the program
    // folder.
    env.remove("KQ7_HOME");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KQ_BINARY_DIR "/bin/kq7"), arguments);
    ProgramRun r;
    // On timeout the child is killed and reaped so that it does not outlive the test. errors stays
    // empty in that case.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Qt expects a runtime directory to be readable and writable by its owner only, so the folder is
// set to owner_all.
std::filesystem::path runtimeFolder(const TempFolder& dir) {
    auto runtime = dir / "runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    return runtime;
}

// An in-process SingleInstance plays the running program. A kq7 started on the same folder must
// reach it, ask it to come forward and exit 0 without writing into the folder.
TEST(Kq7ProgramTest, SecondStartAsksTheFirstToComeForwardAndCreatesNothing) {
    coreApp();
    TempFolder dir;
    const auto runtime = runtimeFolder(dir);
    // This is the test process's own environment, so the in-process SingleInstance uses the same
    // runtime folder as the child.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
    std::filesystem::create_directory(dir / "home");
    // Stands in for the running program; another spelling of its folder.
    kq::ui::SingleInstance first(QString::fromStdString((dir / "home" / ".." / "home").string()));
    ASSERT_TRUE(first.listen());
    bool asked = false;
    // The signal is delivered only while this process handles events, which the loop below does.
    QObject::connect(&first, &kq::ui::SingleInstance::activationRequested, [&] { asked = true; });

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(KQ_BINARY_DIR "/bin/kq7"),
                 {"--home", QString::fromStdString((dir / "home").string())});
    QElapsedTimer t;
    t.start();
    // The loop runs until the child has ended and the request has arrived, because either can
    // happen first. Events are processed in between so the listener can accept the child's
    // connection, with a 30 s cap.
    while ((second.state() != QProcess::NotRunning || !asked) && t.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        second.waitForFinished(20);
    }
    EXPECT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(asked);
    // An empty folder shows that the handed-over start created no settings file and no log.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "home"));
}

// One running program per program folder: a start on another folder runs
// beside it, a start on the same folder hands over and ends.
TEST(Kq7ProgramTest, SecondProgramFolderStartsBesideTheRunningProgram) {
    coreApp();
    TempFolder dir;
    const auto runtime = runtimeFolder(dir);
    const auto first = dir / "first", second = dir / "second";
    std::filesystem::create_directory(first);
    std::filesystem::create_directory(second);

    QProcess running;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    env.remove("KQ7_HOME");
    running.setProcessEnvironment(env);
    // It waits at the sample log question until it is ended.
    running.start(QStringLiteral(KQ_BINARY_DIR "/bin/kq7"),
                  {"--home", QString::fromStdString(first.string())});
    // Waits until the running program has put its file in the runtime folder, so the later starts
    // cannot miss it.
    QElapsedTimer t;
    t.start();
    while (std::filesystem::is_empty(runtime) && t.elapsed() < 30000) running.waitForFinished(50);
    ASSERT_EQ(running.state(), QProcess::Running);
    ASSERT_FALSE(std::filesystem::is_empty(runtime));

    const QString shot = QString::fromStdString((dir / "shot.png").string());
    // A different folder must not hand over. This start runs to its end beside the first, writes
    // its own settings and saves the screenshot.
    ProgramRun other = runKq7(
        {"--home", QString::fromStdString(second.string()), "--screenshot", shot}, runtime, 60000);
    EXPECT_EQ(other.exitCode, 0) << other.errors.toStdString();
    EXPECT_TRUE(std::filesystem::exists(second / "kq7.ini"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));

    // The same folder hands over. This start exits 0, and the first program keeps running.
    ProgramRun same = runKq7({"--home", QString::fromStdString(first.string())}, runtime, 30000);
    EXPECT_EQ(same.exitCode, 0) << same.errors.toStdString();
    EXPECT_EQ(running.state(), QProcess::Running);

    // The running program would wait at its question forever, so it is killed.
    running.kill();
    running.waitForFinished();
}

// After a full start and exit, the settings file holds the values written at shutdown.
TEST(Kq7ProgramTest, StartAndExitLeaveTheShutdownKeys) {
    coreApp();
    TempFolder dir;
    const auto runtime = runtimeFolder(dir);
    const auto home = dir / "home";
    std::filesystem::create_directory(home);
    const QString shot = QString::fromStdString((dir / "shot.png").string());
    // --screenshot pictures the windows, cancels the sample log question and exits.
    ProgramRun r = runKq7({"--home", QString::fromStdString(home.string()), "--screenshot", shot},
                          runtime, 60000);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    kq::core::IniFile ini(home / "kq7.ini");
    EXPECT_EQ(ini.readString("System", "LastPQ", ""), (home / "kq7pq.dbf").string());
    EXPECT_EQ(ini.readString("Print", "QSLrFlag", ""), "N");
    EXPECT_EQ(ini.readString("Sort", "IndexOnKQPQ", ""), "0");
    EXPECT_EQ(ini.readString("KQForm", "WindowSize", ""), "0 1 -1 -1 -1 -1 40 40 800 600");
    EXPECT_EQ(ini.readString("MainToolbar", "Rev", ""), "3");
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
    // The splash screen is pictured too, into a file named after the main picture with -splash
    // added.
    EXPECT_TRUE(std::filesystem::exists(dir / "shot-splash.png"));
}

// A --home that is a plain file or does not exist ends with exit code 1 and a message naming the
// path. --home with no value is a usage error with exit code 2.
TEST(Kq7ProgramTest, ProgramFolderThatCannotBeUsedEndsWithAnError) {
    coreApp();
    TempFolder dir;
    const auto runtime = runtimeFolder(dir);
    writeFile(dir / "plainfile", "x");
    for (const auto& home : {dir / "plainfile", dir / "missing"}) {
        ProgramRun r = runKq7({"--home", QString::fromStdString(home.string())}, runtime, 30000);
        EXPECT_EQ(r.exitCode, 1) << home;
        EXPECT_TRUE(r.errors.contains(QString::fromStdString(home.string())))
            << r.errors.toStdString();
    }
    // The failed start must not create the missing folder or change the plain file.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_EQ(kq::test::readFile(dir / "plainfile"), "x");
    ProgramRun usage = runKq7({"--home"}, runtime, 30000);
    EXPECT_EQ(usage.exitCode, 2);
}

}  // namespace
