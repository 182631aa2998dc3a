// Built into every libFuzzer target over the data set. The data set is
// loaded once for the whole run and its caches grow as inputs name new data,
// so that nearly every input ends holding more memory than it began with;
// libFuzzer would then run the input a second time and scan the whole heap
// for leaks, which took half of the run. Leaks are looked for once, as the
// run ends, instead. The flag goes first, so that one given on the command
// line wins.
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static char noLeakChecks[] = "-detect_leaks=0";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, noLeakChecks);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}
