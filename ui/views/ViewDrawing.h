#pragma once

#include "engine/Patch.h"

#include <QImage>
#include <span>

namespace kilosynth {

class SampleViewport;
class SurfaceView;

// The three pens of the two pictures.
inline constexpr QRgb CurvePen = qRgb(255, 255, 255); // waveform and envelope curve
inline constexpr QRgb CentrePen = qRgb(0, 255, 0);    // the sample view's zero line
inline constexpr QRgb GridPen = qRgb(128, 0, 0);      // guide lines and grid

inline constexpr QRgb SpectrumFill = qRgb(64, 96, 160); // under the spectrum's curve

// The spectrum's axes: from 20 Hz to half the rate, from -96 dB (the floor
// of 16-bit samples) to full scale.
inline constexpr double LowestSpectrumFrequency = 20.0;
inline constexpr double SpectrumFloorDecibels = -96.0;

// Draws the part of `samples` (the Patch's `mix`) that `view` shows into a
// 32-bit surface of the view's width: black ground, guide lines at a quarter
// and three quarters of the height, the waveform, and the green centre line on
// top. Where a column holds more than one sample it shows their minimum and
// maximum as one vertical stroke (a peak envelope), joined to the stroke
// before; where it holds fewer, a line runs from sample to sample. Values
// beyond full scale, and values that are not numbers, draw at the edge they
// are played at (above 1 at 1, anything else at -1). An empty sample shows
// its first value across the width.
void drawSampleView(QImage& surface, std::span<const float> samples, const SampleViewport& view);

// The whole rendered sample of the Patch, as above.
void drawSampleView(QImage& surface, const Patch& patch);

// Draws a magnitude spectrum (bin k at k * rate / fftSize Hz) over a
// logarithmic frequency axis into a 32-bit surface: each column shows the
// loudest bin of its band, in decibels from the floor at the bottom to full
// scale at the top, filled below; grid lines mark 100 Hz, 1 kHz and 10 kHz and
// every 24 dB. Magnitudes below the floor (silence) draw nothing.
void drawSpectrum(QImage& surface, std::span<const float> magnitudes, int fftSize, double rate);

// The column of a frequency on the spectrum's axis, and back.
double spectrumColumn(double hz, int width, double rate);
double spectrumFrequency(double column, int width, double rate);

// Draws the curve of envelope `envelopeIndex` over the whole sample length on
// a grid of tenths, into a 32-bit surface.
void drawEnvelopeGraph(QImage& surface, const Patch& patch, int envelopeIndex);

// The envelope graph's control: it gets its surface once, of its size, and
// each drawing is put on the screen at once.
void createEnvelopeSurface(SurfaceView& envelopeGraph);
void drawEnvelopeGraph(SurfaceView& envelopeGraph, const Patch& patch, int currentEnvelope);

} // namespace kilosynth
