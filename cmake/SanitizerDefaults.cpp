// Built into every executable of the sanitizer build, so a test binary or the program run
// by hand gets the same runtime options as the test script; the environment still adds to
// them.

extern "C" {

// LeakSanitizer's end-of-process scan can crash in its __tls_get_addr interception,
// depending on where the build stands on disk; leak detection itself stays on.
const char* __lsan_default_options() { return "intercept_tls_get_addr=0"; }
}
