// Built into every libFuzzer target: the sanitizer settings a run needs,
// so that starting a target takes no environment variables.

extern "C" const char* __ubsan_default_options()
{
    // Recoverable checks (so that the suppression list applies) that still
    // end the run on the first real report, which libFuzzer then saves.
    return "halt_on_error=1:print_stacktrace=1:suppressions=" BRAX_UBSAN_SUPPRESSIONS;
}
