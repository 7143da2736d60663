// patch_pictures: draws what a Patch renders, to look at a sound without
// hearing it. For each patch file, or each category and seed, writes a PNG
// with the waveform (each pixel column from its lowest to its highest
// sample, a time axis in ms) over a spectrogram (log frequency, 20 Hz to
// 20 kHz, 90 dB of range), and prints the levels the generator tests check.
//
//   patch_pictures OUT_DIR FILE.trq...
//   patch_pictures OUT_DIR CATEGORY SEED...
//
// A tool for developing the generators and presets; no test runs it.

#include "generators/SoundGenerator.h"
#include "storage/FileIo.h"
#include "tests/support/SampleLevels.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kilosynth;

constexpr int Width = 1200;
constexpr int WaveHeight = 240;
constexpr int SpectrumHeight = 300;
constexpr int Margin = 40;
constexpr int FftSize = 1024;
constexpr double Pi = 3.141592653589793;

// In place, radix 2; the size is a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * Pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Dark blue through red to yellow for 0..1.
QColor heat(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const auto channel = [](double x) { return static_cast<int>(std::clamp(x, 0.0, 1.0) * 255); };
    return QColor(channel(3.0 * t - 0.5), channel(3.0 * t - 1.6),
                  channel(t < 0.4 ? t * 1.5 : 1.6 - 2.2 * t));
}

void drawWave(QPainter& painter, const Patch& patch, int top) {
    const int n = patch.sampleCount();
    const double seconds = n / double{patch.rate};
    painter.fillRect(Margin, top, Width, WaveHeight, QColor(16, 16, 24));
    const int middle = top + WaveHeight / 2;
    painter.setPen(QColor(70, 70, 90));
    painter.drawLine(Margin, middle, Margin + Width, middle);
    painter.setPen(QColor(120, 220, 140));
    for (int x = 0; x < Width && n > 0; ++x) {
        const int from = static_cast<int>(static_cast<long long>(x) * n / Width);
        const int to =
            std::max(from + 1, static_cast<int>(static_cast<long long>(x + 1) * n / Width));
        float lo = 1.0f;
        float hi = -1.0f;
        for (int i = from; i < to && i < n; ++i) {
            lo = std::min(lo, patch.mix[static_cast<std::size_t>(i)]);
            hi = std::max(hi, patch.mix[static_cast<std::size_t>(i)]);
        }
        const int y0 = middle - static_cast<int>(hi * (WaveHeight / 2 - 2));
        const int y1 = middle - static_cast<int>(lo * (WaveHeight / 2 - 2));
        painter.drawLine(Margin + x, y0, Margin + x, y1);
    }
    // Time axis: ticks every 10 or 50 ms, every other one labelled.
    painter.setPen(Qt::white);
    const int tick = seconds < 0.15 ? 10 : 50;
    for (int ms = 0; ms <= seconds * 1000; ms += tick) {
        const int x = Margin + static_cast<int>(ms / 1000.0 / seconds * Width);
        painter.drawLine(x, top + WaveHeight, x, top + WaveHeight + (ms % (2 * tick) == 0 ? 8 : 4));
        if (ms % (2 * tick) == 0 && (seconds < 0.6 || ms % (4 * tick) == 0)) {
            painter.drawText(x - 20, top + WaveHeight + 10, 40, 14, Qt::AlignCenter,
                             QString::number(ms) + " ms");
        }
    }
}

void drawSpectrogram(QPainter& painter, const Patch& patch, int top) {
    const int n = patch.sampleCount();
    const double rate = patch.rate;
    const double lowHz = 20.0;
    const double highHz = std::min(20000.0, rate / 2);
    std::vector<std::complex<double>> frame(FftSize);
    for (int x = 0; x < Width; ++x) {
        const int centre = static_cast<int>(static_cast<long long>(x) * n / Width);
        for (int k = 0; k < FftSize; ++k) {
            const int i = centre - FftSize / 2 + k;
            const double hann = 0.5 - 0.5 * std::cos(2 * Pi * k / FftSize);
            const double v = (i >= 0 && i < n) ? patch.mix[static_cast<std::size_t>(i)] : 0.0;
            frame[static_cast<std::size_t>(k)] = v * hann;
        }
        fft(frame);
        for (int y = 0; y < SpectrumHeight; ++y) {
            const double hz = lowHz * std::pow(highHz / lowHz, 1.0 - double(y) / SpectrumHeight);
            const auto bin = static_cast<std::size_t>(std::lround(hz / rate * FftSize));
            const double magnitude =
                std::abs(frame[std::min<std::size_t>(bin, FftSize / 2)]) / (FftSize / 4);
            const double db = 20 * std::log10(magnitude + 1e-12);
            painter.setPen(heat((db + 90) / 90));
            painter.drawPoint(Margin + x, top + y);
        }
    }
    painter.setPen(Qt::white);
    for (const double hz : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0}) {
        const int y =
            top + static_cast<int>((1.0 - std::log(hz / lowHz) / std::log(highHz / lowHz)) *
                                   SpectrumHeight);
        painter.drawLine(Margin - 5, y, Margin, y);
        painter.drawText(0, y - 7, Margin - 6, 14, Qt::AlignRight | Qt::AlignVCenter,
                         hz >= 1000 ? QString::number(hz / 1000) + "k" : QString::number(hz));
    }
}

bool drawPatch(Patch& patch, const std::string& title, const std::filesystem::path& out) {
    if (!test::rendersFinite(patch)) {
        std::printf("%s: NOT FINITE\n", title.c_str());
    }
    const test::SampleLevels levels = test::measureLevels(patch);
    const int height = 30 + WaveHeight + 30 + SpectrumHeight + 10;
    QImage image(Width + Margin + 10, height, QImage::Format_RGB32);
    image.fill(QColor(40, 40, 48));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    const QString caption = QString::fromStdString(title) +
                            QString("   %1 ms   loudest 0.1 s RMS %2   clipped %3 %")
                                .arg(patch.sampleCount() * 1000.0 / patch.rate, 0, 'f', 0)
                                .arg(levels.loudestRms, 0, 'f', 3)
                                .arg(100 * levels.clippedShare, 0, 'f', 2);
    painter.drawText(Margin, 4, Width, 20, Qt::AlignLeft | Qt::AlignVCenter, caption);
    drawWave(painter, patch, 30);
    drawSpectrogram(painter, patch, 30 + WaveHeight + 30);
    painter.end();
    std::printf("%s: %s\n", out.string().c_str(), caption.toStdString().c_str());
    return image.save(QString::fromStdString(out.string()));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: patch_pictures OUT_DIR FILE.trq...\n"
                             "       patch_pictures OUT_DIR CATEGORY SEED...\n");
        return 1;
    }
    const std::filesystem::path outDir = argv[1];
    std::filesystem::create_directories(outDir);
    const auto patch = std::make_unique<Patch>();
    int status = 0;
    if (const auto category = categoryFromName(argv[2])) {
        for (int k = 3; k < argc; ++k) {
            const auto seed = static_cast<std::uint32_t>(std::stoul(argv[k]));
            const GeneratedSound sound = generatePatch(*category, seed, *patch);
            patch->render();
            std::string file =
                std::string(categoryName(*category)) + "-" + std::to_string(seed) + ".png";
            status |= drawPatch(*patch, sound.label(), outDir / file) ? 0 : 2;
        }
        return status;
    }
    for (int k = 2; k < argc; ++k) {
        const std::filesystem::path input = argv[k];
        patch->restoreDefaults();
        if (const FileResult loaded = loadPatchFile(input, *patch); !loaded.ok()) {
            std::fprintf(stderr, "%s: %s\n", argv[k], loaded.error.c_str());
            status = 2;
            continue;
        }
        patch->render();
        status |=
            drawPatch(*patch, input.filename().string(), outDir / (input.stem().string() + ".png"))
                ? 0
                : 2;
    }
    return status;
}
