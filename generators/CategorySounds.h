#pragma once

// One builder per category, each drawing its parameters from the builder's
// random numbers. Internal to the generators library.

#include "generators/PatchBuilder.h"

namespace kilosynth::sounds {

void kick(PatchBuilder& build);
void snare(PatchBuilder& build);
void hiHat(PatchBuilder& build);
void clap(PatchBuilder& build);
void tom(PatchBuilder& build);

void bass(PatchBuilder& build);
void lead(PatchBuilder& build);
void pad(PatchBuilder& build);
void pluck(PatchBuilder& build);
void arpeggio(PatchBuilder& build);

void laser(PatchBuilder& build);
void explosion(PatchBuilder& build);
void pickup(PatchBuilder& build);
void blip(PatchBuilder& build);
void riser(PatchBuilder& build);

} // namespace kilosynth::sounds
