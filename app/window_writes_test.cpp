// Tests of the window's writes: a FIFO or a device is refused at once, and a save ended by
// a signal leaves no temporary file behind.
#include <csignal>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "app/picture_actions.h"
#include "app/tmform.h"
#include "app/window_test.h"

class WindowWritesTest : public QObject {
  Q_OBJECT

 private slots:
  void saveRefusesFifosAndDevices();
  void saveEndedBySignalLeavesNothing();
};

void WindowWritesTest::saveRefusesFifosAndDevices() {
  // Opening a FIFO for writing waits for a reader: the window would hang. A device is no
  // picture's file either. Both are refused at once, the FIFO left as it was.
  TMForm form;
  QVERIFY(Show(form));
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
  QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QElapsedTimer clock;
  clock.start();
  try {
    form.actions->SavePicture(fifo);
    QFAIL("a FIFO was accepted");
  } catch (const std::runtime_error& e) {
    QVERIFY2(QString::fromStdString(e.what()).contains(QStringLiteral("not a regular file")), e.what());
  }
  QVERIFY(clock.elapsed() < 5000);
  QVERIFY(QFileInfo(fifo).exists());
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.actions->ExportRayData(QStringLiteral("/dev/null")));
}

void WindowWritesTest::saveEndedBySignalLeavesNothing() {
  // SIGTERM while a large picture is being written: the program ends as the signal says,
  // and the temporary file it was writing goes with it. The save runs in a child of this
  // test, forked with the window drawn; the test ends it once its temporary file appears.
  TMForm form;
  QVERIFY(Show(form));
  form.resize(6016, 4371);  // a 6000 x 4000 picture, some 90 MB to encode
  QTRY_COMPARE(form.img->Bitmap().Width(), 6000);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.png"));
  const pid_t child = ::fork();
  QVERIFY(child >= 0);
  if (child == 0) {
    try {
      form.actions->SavePicture(path);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  bool seen = false;
  for (int k = 0; k < 20000 && !seen; ++k) {
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
      seen |= name.startsWith(QStringLiteral(".quorvex-"));
    }
    if (!seen) QThread::usleep(500);
  }
  ::kill(child, SIGTERM);
  int status = 0;
  QCOMPARE(::waitpid(child, &status, 0), child);
  QVERIFY2(seen, "the save ended before its temporary file was seen");
  QVERIFY(WIFSIGNALED(status));
  QCOMPARE(WTERMSIG(status), SIGTERM);
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QUORVEX_WINDOW_TEST(WindowWritesTest);
#include "window_writes_test.moc"
