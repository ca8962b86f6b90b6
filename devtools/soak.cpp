// quorvex_soak: the window left running for a long lesson. It drives the window as a
// user would, with real key and mouse events -- arrow, page, Home/End and Enter keys on
// the sliders, clicks in their channels, clicks on the check boxes, double-clicks on the
// picture -- and resizes it, now and then to a huge or a tiny size, and samples the
// resident memory (VmRSS) at the start size after the first thousand redraws and at the
// end. After the warm-up every buffer has reached its size at the start size and a huge
// picture's memory has been given back, so any further growth is a leak: the exit status
// is 1 when it exceeds the tolerance.
//
//   quorvex_soak [redraws] [--seed N] [--tolerance-kb N]
//
// The Qt platform comes from QT_QPA_PLATFORM, offscreen when it is not set.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QApplication>
#include <QCheckBox>
#include <QPixmapCache>
#include <QScopedValueRollback>
#include <QSlider>
#include <QTest>

#include "app/tmform.h"
#include "render/sliders.h"

namespace {

constexpr long kWarmUpRedraws = 1000;

// The window's start size, where memory is judged, and the range of the ordinary
// resizes around it.
constexpr QSize kStartSize(416, 671);
constexpr int kMinWidth = 200, kMaxWidth = 1000;
constexpr int kMinHeight = 300, kMaxHeight = 1000;

// Sizes a user reaches by maximising on a large screen or dragging a border to the
// edge: a picture of some 60 MB, and sizes at which the picture or the sliders vanish.
constexpr std::array<QSize, 5> kExtremeSizes = {
    QSize(4000, 4000), QSize(1, 1), QSize(16, 371), QSize(105, 500), QSize(2500, 372)};

// The keys a slider answers; Enter resets an angle slider to 0.
constexpr std::array<int, 7> kSliderKeys = {Qt::Key_Left,   Qt::Key_Right, Qt::Key_PageUp,
                                            Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                                            Qt::Key_Return};

// Resident set size in kB, from /proc/self/status; -1 where there is none. Memory that
// malloc holds free is handed back first, so the figure follows what is in use rather
// than how the heap happens to be fragmented at that moment.
long ResidentKb() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

struct Options {
  long redraws = 100000;
  unsigned seed = 1;
  long toleranceKb = 1024;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    char* end = nullptr;
    if ((a == "--seed" || a == "--tolerance-kb") && k + 1 < argc) {
      const long v = std::strtol(argv[++k], &end, 10);
      if (*end != '\0' || v < 0) return false;
      if (a == "--seed") o.seed = unsigned(v);
      else o.toleranceKb = v;
    } else {
      const long v = std::strtol(a.c_str(), &end, 10);
      if (a.empty() || *end != '\0' || v < 1) return false;
      o.redraws = v;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: quorvex_soak [redraws] [--seed N] [--tolerance-kb N]\n");
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);

  // Qt's pixmap cache keeps styled drawings of the sliders for every width they have had,
  // up to 10 MB by design: a bounded cache of Qt's, filling over the first ~8000 redraws of
  // random resizes, that would hide a leak of ours or pass for one.
  QPixmapCache::setCacheLimit(0);

  TMForm form;
  const QScopedValueRollback<TMForm*> global(MForm, &form);
  form.resize(kStartSize);
  form.show();
  QApplication::processEvents();

  std::array<QSlider*, quorvex::kSliders.size()> sliders{};
  for (std::size_t k = 0; k < sliders.size(); ++k) {
    sliders[k] = form.findChild<QSlider*>(QString::fromLatin1(quorvex::kSliders[k].control));
  }
  std::mt19937 random(options.seed);
  const auto uniform = [&random](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };

  // Every sample is taken at the start size: the backing store and the bitmap follow the
  // window's size, so samples at different sizes would differ by megabytes of legitimate
  // memory, and a huge picture's memory must be back by then.
  const auto sample = [&form] {
    form.resize(kStartSize);
    QApplication::processEvents();
    return ResidentKb();
  };

  // A run shorter than the warm-up (the sanitizer run's) compares its end with itself.
  const long warmUp = std::min(kWarmUpRedraws, options.redraws);
  const int first = form.redrawCount();
  const auto done = [&] { return long(form.redrawCount() - first); };
  long resizes = 0, extremes = 0, keys = 0, channelClicks = 0, boxClicks = 0, doubleClicks = 0;
  long warmKb = -1, events = 0, stalled = 0;
  long nextReport = std::max(options.redraws / 10, 1L);
  const auto start = std::chrono::steady_clock::now();
  while (done() < options.redraws) {
    const long before = done();
    const int action = uniform(0, 999);
    if (action < 25) {
      form.resize(uniform(kMinWidth, kMaxWidth), uniform(kMinHeight, kMaxHeight));
      ++resizes;
    } else if (action < 28) {
      form.resize(kExtremeSizes[std::size_t(uniform(0, int(kExtremeSizes.size()) - 1))]);
      ++extremes;
    } else if (action < 60) {
      QCheckBox* box = action % 2 ? form.CBray : form.CBrisc;
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      ++boxClicks;
    } else if (action < 62) {
      if (form.img->width() > 0 && form.img->height() > 0) {
        QTest::mouseDClick(form.img, Qt::LeftButton, {}, form.img->rect().center());
        ++doubleClicks;
      }
    } else if (action < 200) {
      // A click in the channel pages the slider towards the click.
      QSlider* s = sliders[std::size_t(uniform(0, 9))];
      if (s->width() > 0) {
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(uniform(0, s->width() - 1), s->height() / 2));
        ++channelClicks;
      }
    } else {
      QSlider* s = sliders[std::size_t(uniform(0, 9))];
      s->setFocus();
      const int key = kSliderKeys[std::size_t(uniform(0, int(kSliderKeys.size()) - 1))];
      QTest::keyClick(form.windowHandle(), Qt::Key(key));
      ++keys;
    }
    // Keys at the end of a range, Enter at 0 or a click on the thumb change nothing; a
    // long run of such events must still end.
    stalled = done() == before ? stalled + 1 : 0;
    if (stalled > 100000) {
      std::fprintf(stderr, "quorvex_soak: 100000 events in a row drew nothing\n");
      return 1;
    }
    // Let queued events (paints, deferred deletes, layout) run as they would in the loop.
    if (++events % 32 == 0) QApplication::processEvents();
    if (warmKb < 0 && done() >= warmUp) warmKb = sample();
    // A tenth of the run at a time, to show the curve and not only its ends.
    if (done() >= nextReport) {
      std::printf("VmRSS at %ld redraws: %ld kB\n", done(), sample());
      std::fflush(stdout);
      nextReport += std::max(options.redraws / 10, 1L);
    }
  }
  const long endKb = sample();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const long growth = endKb - warmKb;
  std::printf("redraws: %ld in %.1f s (%ld slider keys, %ld channel clicks, %ld check box clicks, "
              "%ld double-clicks, %ld resizes, %ld of them huge or tiny; seed %u)\n",
              done(), seconds, keys, channelClicks, boxClicks, doubleClicks, resizes + extremes,
              extremes, options.seed);
  std::printf("VmRSS after %ld redraws: %ld kB\n", warmUp, warmKb);
  std::printf("VmRSS at the end:        %ld kB\n", endKb);
  std::printf("growth: %ld kB (tolerance %ld kB)\n", growth, options.toleranceKb);
  if (warmKb < 0 || endKb < 0) {
    std::fprintf(stderr, "quorvex_soak: cannot read VmRSS from /proc/self/status\n");
    return 1;
  }
  if (growth > options.toleranceKb) {
    std::fprintf(stderr, "quorvex_soak: resident memory grew by %ld kB after the warm-up\n", growth);
    return 1;
  }
  return 0;
}
