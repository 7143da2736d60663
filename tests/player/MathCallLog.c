/*
 * Logs every call the render makes to the C library's maths, for finding
 * where two C libraries give different samples. Linked with
 *     -Wl,--wrap=sin,--wrap=cos,--wrap=sqrt,--wrap=fmod,--wrap=pow
 * every call goes through these functions, which call the real one and, when
 * the environment names a file in KILOSYNTH_MATH_LOG, append one line to it:
 *     FUNCTION ARGUMENT-BITS [ARGUMENT-BITS] RESULT-BITS | the same in decimal
 * The bits (hexadecimal) compare exactly between systems; the decimals are
 * for reading.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

double __real_sin(double x);
double __real_cos(double x);
double __real_sqrt(double x);
double __real_fmod(double x, double y);
double __real_pow(double x, double y);

static FILE* math_log;
static int math_log_opened;

static unsigned long long bits_of(double value) {
    unsigned long long bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

static void log_call(const char* name, int arguments, double x, double y, double result) {
    if (!math_log_opened) {
        const char* path = getenv("KILOSYNTH_MATH_LOG");
        math_log_opened = 1;
        math_log = path != NULL ? fopen(path, "w") : NULL;
    }
    if (math_log == NULL) {
        return;
    }
    if (arguments == 1) {
        fprintf(math_log, "%s %016llx %016llx | %.17g -> %.17g\n", name, bits_of(x),
                bits_of(result), x, result);
    } else {
        fprintf(math_log, "%s %016llx %016llx %016llx | %.17g, %.17g -> %.17g\n", name, bits_of(x),
                bits_of(y), bits_of(result), x, y, result);
    }
}

double __wrap_sin(double x) {
    const double result = __real_sin(x);
    log_call("sin", 1, x, 0.0, result);
    return result;
}

double __wrap_cos(double x) {
    const double result = __real_cos(x);
    log_call("cos", 1, x, 0.0, result);
    return result;
}

double __wrap_sqrt(double x) {
    const double result = __real_sqrt(x);
    log_call("sqrt", 1, x, 0.0, result);
    return result;
}

double __wrap_fmod(double x, double y) {
    const double result = __real_fmod(x, y);
    log_call("fmod", 2, x, y, result);
    return result;
}

double __wrap_pow(double x, double y) {
    const double result = __real_pow(x, y);
    log_call("pow", 2, x, y, result);
    return result;
}
