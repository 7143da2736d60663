/*
 * The sound start-up of an intro: two patch files embedded as C arrays,
 * rendered with the player into static storage, written out as WAV files.
 * An intro would hand the samples to its sound code instead.
 *
 *     kilosynth-cli export-c kick.trq arpeggio.trq -o patches.h
 *     cc -std=c99 -I. -IKILOSYNTH intro.c libkilosynth_player.a -o intro
 *     ./intro [FOLDER]        (writes FOLDER/kick.wav and FOLDER/arpeggio.wav)
 */
#include "patches.h"
#include "player/kilosynth.h"

#include <stdio.h>
#include <string.h>

/* The player's whole state, about 3 MB: static storage, no allocation. */
static ks_synth synth;

static const struct {
    const char* name;
    const unsigned char* bytes;
    size_t size;
} patches[] = {
    {"kick", kick, sizeof kick},
    {"arpeggio", arpeggio, sizeof arpeggio},
};

static void put_u16(unsigned char* at, unsigned value) {
    at[0] = (unsigned char)(value & 0xFFu);
    at[1] = (unsigned char)((value >> 8) & 0xFFu);
}

static void put_u32(unsigned char* at, unsigned long value) {
    put_u16(at, (unsigned)(value & 0xFFFFu));
    put_u16(at + 2, (unsigned)((value >> 16) & 0xFFFFu));
}

/* A 16-bit mono PCM WAV file of the rendered sample. */
static int write_wav(const char* path, const ks_synth* state) {
    const int count = ks_sample_count(state);
    const int16_t* samples = ks_samples(state);
    const unsigned long rate = (unsigned long)ks_rate(state);
    const unsigned long data_size = 2ul * (unsigned long)count;
    unsigned char header[44];
    unsigned char frame[2];
    FILE* file;
    int ok;
    int i;

    memcpy(header, "RIFF", 4);
    put_u32(header + 4, 36 + data_size);
    memcpy(header + 8, "WAVEfmt ", 8);
    put_u32(header + 16, 16);
    put_u16(header + 20, 1); /* PCM */
    put_u16(header + 22, 1); /* mono */
    put_u32(header + 24, rate);
    put_u32(header + 28, rate * 2);
    put_u16(header + 32, 2);
    put_u16(header + 34, 16);
    memcpy(header + 36, "data", 4);
    put_u32(header + 40, data_size);

    file = fopen(path, "wb");
    if (file == NULL) {
        return 0;
    }
    fwrite(header, 1, sizeof header, file);
    for (i = 0; i < count; ++i) {
        put_u16(frame, (unsigned)(uint16_t)samples[i]);
        fwrite(frame, 1, sizeof frame, file);
    }
    ok = !ferror(file);
    if (fclose(file) != 0) {
        ok = 0;
    }
    return ok;
}

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : ".";
    size_t k;
    for (k = 0; k < sizeof patches / sizeof patches[0]; ++k) {
        char path[4096];
        const int result = ks_load(&synth, patches[k].bytes, patches[k].size);
        if (result != KS_OK) {
            fprintf(stderr, "intro: %s: the player refuses the patch (%d)\n", patches[k].name,
                    result);
            return 1;
        }
        ks_render(&synth);
        snprintf(path, sizeof path, "%s/%s.wav", folder, patches[k].name);
        if (!write_wav(path, &synth)) {
            fprintf(stderr, "intro: cannot write %s\n", path);
            return 1;
        }
    }
    return 0;
}
