/*
 * Renders patch files with the player and prints one line per file:
 *     NAME RESULT SAMPLES RATE SAMPLE-DIGEST MIX-DIGEST
 * RESULT is ks_load's code; the digests are FNV-1a over the 16-bit samples
 * and over the bits of the float mix, little-endian, so two builds of the
 * player (other compilers, flags or systems) can be compared line by line.
 * A C99 program: it also shows that the player links from C alone.
 */
#include "player/kilosynth.h"

#include <stdio.h>
#include <string.h>

static ks_synth synth;

typedef struct {
    uint64_t value;
} digest;

static void digest_byte(digest* d, unsigned char byte) {
    d->value ^= byte;
    d->value *= UINT64_C(0x100000001B3);
}

static void digest_bits(digest* d, uint32_t bits, int bytes) {
    int k;
    for (k = 0; k < bytes; ++k) {
        digest_byte(d, (unsigned char)(bits >> (8 * k)));
    }
}

static const char* base_name(const char* path) {
    const char* slash = strrchr(path, '/');
    const char* backslash = strrchr(path, '\\');
    if (backslash != NULL && (slash == NULL || backslash > slash)) {
        slash = backslash;
    }
    return slash != NULL ? slash + 1 : path;
}

/* Reads at most `capacity` bytes; a longer file counts as unreadable. */
static long read_file(const char* path, unsigned char* buffer, size_t capacity) {
    FILE* file = fopen(path, "rb");
    size_t size;
    if (file == NULL) {
        return -1;
    }
    size = fread(buffer, 1, capacity, file);
    if (ferror(file) || fgetc(file) != EOF) {
        fclose(file);
        return -1;
    }
    fclose(file);
    return (long)size;
}

int main(int argc, char** argv) {
    static unsigned char bytes[4096];
    int status = 0;
    int k;
    for (k = 1; k < argc; ++k) {
        const long size = read_file(argv[k], bytes, sizeof bytes);
        int result;
        if (size < 0) {
            fprintf(stderr, "render_digest: %s: cannot read the file\n", argv[k]);
            status = 1;
            continue;
        }
        result = ks_load(&synth, bytes, (size_t)size);
        if (result == KS_OK) {
            const int16_t* samples;
            const float* mix;
            int count;
            int i;
            digest sample_digest = {UINT64_C(0xCBF29CE484222325)};
            digest mix_digest = {UINT64_C(0xCBF29CE484222325)};
            ks_render(&synth);
            samples = ks_samples(&synth);
            mix = ks_mix(&synth);
            count = ks_sample_count(&synth);
            for (i = 0; i < count; ++i) {
                uint32_t bits;
                memcpy(&bits, &mix[i], sizeof bits);
                digest_bits(&sample_digest, (uint32_t)(uint16_t)samples[i], 2);
                digest_bits(&mix_digest, bits, 4);
            }
            printf("%s %d %d %.1f %016llx %016llx\n", base_name(argv[k]), result, count,
                   (double)ks_rate(&synth), (unsigned long long)sample_digest.value,
                   (unsigned long long)mix_digest.value);
        } else {
            printf("%s %d\n", base_name(argv[k]), result);
        }
    }
    return status;
}
