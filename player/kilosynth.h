/*
 * kilosynth.h: render a Kilosynth patch file (.trq) inside an intro.
 *
 * The player is Kilosynth's own engine, the code the editor and kilosynth-cli
 * render with, behind a C API: the same file gives the same samples, bit for
 * bit. It allocates nothing and needs no C++ runtime; the caller provides the
 * state, usually in static storage:
 *
 *     static ks_synth synth;
 *     if (ks_load(&synth, patch_bytes, sizeof patch_bytes) == KS_OK) {
 *         ks_render(&synth);
 *         play(ks_samples(&synth), ks_sample_count(&synth), ks_rate(&synth));
 *     }
 *
 * Link: cc intro.c libkilosynth_player.a
 * No maths library: the player carries its own sine, cosine, powers and
 * remainders, correctly rounded or exact, so a file renders the same samples
 * whatever C library (if any) the intro links, on every platform. It calls
 * nothing but memset and memcpy.
 *
 * Exactness: the sources refuse to compile where the arithmetic would not be
 * IEEE double and single precision rounded at every operation (fast-math,
 * -ffinite-math-only, or excess precision as on x87: on 32-bit x86 compile
 * with -msse2 -mfpmath=sse), and the render keeps every multiply-add unfused
 * whatever -ffp-contract or -march says (the maths give correctly rounded
 * results however a compiler fuses them).
 *
 * Usable from C99 and C++.
 */
#ifndef KILOSYNTH_H
#define KILOSYNTH_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results of ks_load and ks_render. A refused file leaves the state as it was. */
enum ks_result {
    KS_OK = 0,
    KS_ERROR_ARGUMENT = -1,  /* synth is NULL, or data is NULL with a size above 0 */
    KS_ERROR_NO_HEADER = -2, /* fewer than the 6 bytes of the header (an empty file too) */
    KS_ERROR_LENGTH = -3,    /* the sample length is above 38 Blocks */
    KS_ERROR_RATE = -4,      /* the sample-rate code is above 3 */
    KS_ERROR_TRUNCATED = -5, /* the file ends before the sections its header announces */
    KS_ERROR_NO_PATCH = -6   /* ks_render before any successful ks_load */
};

/* The longest sample: 38 Blocks of 1024 samples. */
#define KS_MAX_SAMPLES 38912

/* Bytes of the engine state: the Patch with its generators and every buffer
 * (3,061,616 bytes on 64-bit targets, 3,061,276 on 32-bit x86). */
#define KS_SYNTH_SIZE 3061616

/* The whole state of one patch. Opaque: use the functions below. Zeroed
 * storage (a static ks_synth) is a valid state with no patch loaded. Two
 * states can be used on two threads at once. */
typedef struct ks_synth {
    unsigned int loaded_;
    union {
        unsigned char bytes[KS_SYNTH_SIZE];
        double align_double;
        void* align_pointer;
    } state_;
} ks_synth;

/* Checks the patch file in data[0..size-1] as Kilosynth's reader does and, when
 * it is accepted, replaces the state with a new Patch carrying the file: the
 * samples then depend on the file alone. Bytes after the last section are
 * ignored. Returns KS_OK or a negative KS_ERROR_* code; on an error the state
 * is left untouched. */
int ks_load(ks_synth* synth, const void* data, size_t size);

/* Renders the loaded patch into the state's sample and mix buffers; returns
 * KS_OK, or KS_ERROR_ARGUMENT / KS_ERROR_NO_PATCH. The first render after
 * ks_load gives exactly the samples that `kilosynth-cli render` writes. Some
 * patches read the previous render's curves, so a second render may differ,
 * as it does in the editor. */
int ks_render(ks_synth* synth);

/* The rendered sample: ks_sample_count() signed 16-bit values from -32767 to
 * 32767. NULL while no patch is loaded. */
const int16_t* ks_samples(const ks_synth* synth);

/* The float mix the 16-bit samples were made from, values from -1 to 1
 * (the editor's sample view draws it). NULL while no patch is loaded. */
const float* ks_mix(const ks_synth* synth);

/* Samples in the rendered sample: the patch's length times 1024, 0 to
 * KS_MAX_SAMPLES; 0 while no patch is loaded. */
int ks_sample_count(const ks_synth* synth);

/* The patch's sample rate in samples per second: 5512.5, 11025, 22050 or
 * 44100; 0 while no patch is loaded. */
float ks_rate(const ks_synth* synth);

#ifdef __cplusplus
}
#endif

#endif /* KILOSYNTH_H */
