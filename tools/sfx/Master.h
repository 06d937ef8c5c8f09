#pragma once
// Final level of every sound: loudness is set on the "active part" (the 10 ms windows within 20 dB of the
// loudest window, so a long quiet tail does not make an effect louder), peaks are held at or under a ceiling
// by a look-ahead limiter, and the result is written as 16-bit mono WAV (effects 44.1 kHz, music 22.05 kHz).

#include <string>

#include "Dsp.h"

namespace sfx {

// RMS of the active part, in dBFS (full-scale sine = -3 dBFS).
double ActiveRmsDb(const Buffer& b);
double PeakDb(const Buffer& b);

// Scales b to targetRmsDb over its active part while no sample exceeds ceilingDb.
void Master(Buffer& b, double targetRmsDb, double ceilingDb);

// Writes b as a 16-bit mono PCM WAV of `rate` samples per second; the file appears complete or not at all
// (written aside, then renamed). Returns false with a message on stderr when it cannot be written.
bool WriteWav(const std::string& path, const Buffer& b, int rate = kRate);

}  // namespace sfx
